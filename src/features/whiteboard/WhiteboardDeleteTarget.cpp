/*
 * Builds the description of a pending delete and the texts that ask the user about it. Each
 * factory sets the kind and the fields which that kind uses and leaves the others at their
 * defaults; id(), confirmTitle() and confirmMessage() then choose by kind. Nothing is deleted
 * here. The records are held as copies, so later edits to a card, section or board don't change
 * the texts.
 */
#include "features/whiteboard/WhiteboardDeleteTarget.h"

WhiteboardDeleteTarget WhiteboardDeleteTarget::forCard(const WhiteboardCard &card)
{
    WhiteboardDeleteTarget target;
    target.kind = Kind::card;
    target.card = card;
    return target;
}

WhiteboardDeleteTarget WhiteboardDeleteTarget::forBatchCards(qint64 count)
{
    WhiteboardDeleteTarget target;
    target.kind = Kind::batchCards;
    target.count = count;
    return target;
}

WhiteboardDeleteTarget WhiteboardDeleteTarget::forDissolveSection(
    const WhiteboardSection &section, qint64 memberCount)
{
    WhiteboardDeleteTarget target;
    target.kind = Kind::dissolveSection;
    target.section = section;
    target.memberCount = memberCount;
    return target;
}

WhiteboardDeleteTarget WhiteboardDeleteTarget::forDeleteSectionAndMembers(
    const WhiteboardSection &section, qint64 memberCount)
{
    // Both section deletes carry the same data and differ in kind alone, which selects the other
    // id prefix and the stronger warning.
    WhiteboardDeleteTarget target = forDissolveSection(section, memberCount);
    target.kind = Kind::deleteSectionAndMembers;
    return target;
}

WhiteboardDeleteTarget WhiteboardDeleteTarget::forProject(const WhiteboardProjectMeta &project)
{
    WhiteboardDeleteTarget target;
    target.kind = Kind::project;
    target.project = project;
    return target;
}

// The prefix keeps different kinds apart even for one section: "dissolve_s1" and "del_sec_s1".
// Batches are told apart by size alone, so two selections of 3 cards both give "batch_3". A
// missing record leaves just the prefix.
QString WhiteboardDeleteTarget::id() const
{
    switch (kind) {
    case Kind::card:
        return QStringLiteral("card_") + (card ? card->id : QString());
    case Kind::batchCards:
        return QStringLiteral("batch_") + QString::number(count);
    case Kind::dissolveSection:
        return QStringLiteral("dissolve_") + (section ? section->id : QString());
    case Kind::deleteSectionAndMembers:
        return QStringLiteral("del_sec_") + (section ? section->id : QString());
    case Kind::project:
        return QStringLiteral("project_") + (project ? project->id : QString());
    }
    return {};
}

// A board is named in its title, while cards and sections are named in the message.
QString WhiteboardDeleteTarget::confirmTitle() const
{
    switch (kind) {
    case Kind::card:
        return QStringLiteral("确定删除该卡片吗？");
    case Kind::batchCards:
        return QStringLiteral("确定删除选中的 ") + QString::number(count)
            + QStringLiteral(" 张卡片吗？");
    case Kind::dissolveSection:
        return QStringLiteral("确定解散此分组吗？");
    case Kind::deleteSectionAndMembers:
        return QStringLiteral("确定删除分组及内部所有卡片吗？");
    case Kind::project:
        return QStringLiteral("确定删除白板工程「") + (project ? project->name : QString())
            + QStringLiteral("」吗？");
    }
    return {};
}

QString WhiteboardDeleteTarget::confirmMessage() const
{
    // Read ahead of the switch because both section kinds use it; it stays empty for the others.
    const QString title = section ? section->title : QString();
    switch (kind) {
    case Kind::card: {
        const QString cardTitle = card ? card->title.trimmed() : QString();
        // A title of nothing but spaces counts as none, so the message doesn't show empty
        // quotation marks.
        if (cardTitle.isEmpty())
            return QStringLiteral("该卡片将被永久删除，其关联的连线也将一并移除。");
        return QStringLiteral("卡片「") + cardTitle
            + QStringLiteral("」将被永久删除，其关联的连线也将一并移除。");
    }
    case Kind::batchCards:
        return QStringLiteral("将同时删除选中的 ") + QString::number(count)
            + QStringLiteral(" 张卡片以及相关的连线。");
    case Kind::dissolveSection:
        return QStringLiteral("分组「") + title + QStringLiteral("」将被解散，内部的 ")
            + QString::number(memberCount) + QStringLiteral(" 张卡片将保留在画布原位置。");
    case Kind::deleteSectionAndMembers:
        return QStringLiteral("此操作将同时删除分组「") + title + QStringLiteral("」以及其内部的 ")
            + QString::number(memberCount) + QStringLiteral(" 张卡片和相关连线，操作不可撤销。");
    case Kind::project:
        return QStringLiteral(
            "将永久删除该工程目录及其所有卡片、连线和绑定的图片资源，此操作无法撤销。");
    }
    return {};
}
