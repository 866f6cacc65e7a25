// Drawing order, groups, duplicates, deletion, alignment, the fit command and image insertion.
#include "features/uidesign/UIDesignViewModel.h"

#include "core/ShortcutText.h"
#include "core/images/ImageDecoder.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>

// Drawing order

void UIDesignViewModel::bringSelectionToFront()
{
    // A true result from refuseChange() ends the operation. It is asked after the test for an
    // empty selection, so a call with nothing to do never reaches it.
    if (m_selectedElementIds.isEmpty() || refuseChange())
        return;
    // The end of the list is drawn on top, so the unselected elements go first and the selected
    // ones last. The partition is stable, which keeps the relative order inside both halves: with
    // A and C selected, A B C D becomes B D A C.
    edit([this](QList<UIDesignElement> &elements) {
        std::stable_partition(elements.begin(), elements.end(),
            [this](const UIDesignElement &e) { return !m_selectedElementIds.contains(e.id); });
    });
    showToast(QStringLiteral("已置于顶层"));
}

void UIDesignViewModel::sendSelectionToBack()
{
    if (m_selectedElementIds.isEmpty() || refuseChange())
        return;
    // The mirror of bringSelectionToFront(): selected elements move to the start of the list and
    // are drawn beneath the rest. With B and D selected, A B C D becomes B D A C.
    edit([this](QList<UIDesignElement> &elements) {
        std::stable_partition(elements.begin(), elements.end(),
            [this](const UIDesignElement &e) { return m_selectedElementIds.contains(e.id); });
    });
    showToast(QStringLiteral("已置于底层"));
}

namespace {

// The index of the one selected element; -1 when not exactly one id names an element.
qsizetype singleSelectedIndex(const QList<UIDesignElement> &elements, const QSet<QString> &ids)
{
    // A selected id may name no element in the list, so a set of size one is still searched for
    // and can end in -1. Callers must test for a negative index before they use it.
    if (ids.size() != 1)
        return -1;
    const QString &id = *ids.cbegin();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

// Swaps the one selected element with the next in the list, so it is drawn one step higher. The
// neighbour is taken from the flat list, whatever its parent is. Nothing happens with several
// selected, or when the element is already last.
void UIDesignViewModel::moveElementForward()
{
    if (!selectedDocument())
        return;
    const qsizetype index = singleSelectedIndex(selectedDocument()->elements, m_selectedElementIds);
    if (index < 0 || index + 1 >= selectedDocument()->elements.size() || refuseChange())
        return;
    edit([index](QList<UIDesignElement> &elements) { elements.swapItemsAt(index, index + 1); });
}

void UIDesignViewModel::moveElementBackward()
{
    if (!selectedDocument())
        return;
    const qsizetype index = singleSelectedIndex(selectedDocument()->elements, m_selectedElementIds);
    // Index 0 is already at the bottom and -1 means no single selection; both stop here, so index
    // - 1 below is at least 0.
    if (index <= 0 || refuseChange())
        return;
    edit([index](QList<UIDesignElement> &elements) { elements.swapItemsAt(index, index - 1); });
}

// Groups

void UIDesignViewModel::groupSelection()
{
    if (!selectedDocument() || m_selectedElementIds.size() < 2 || refuseChange())
        return;
    // The undo state is taken before the list changes. The work then happens on a copy that
    // replaces the document's list in one step at commitElements().
    pushUndo();
    QList<UIDesignElement> elements = selectedDocument()->elements;
    QList<qsizetype> members;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // Locked elements stay out of the group even when they are selected, so members can be
        // smaller than the selection. The indexes hold until the group is inserted further down.
        if (m_selectedElementIds.contains(elements.at(i).id) && !elements.at(i).isLocked)
            members.append(i);
    }
    if (members.size() < 2)
        return;

    // The box starts from a real member, not from zero, so a selection far from the origin is not
    // stretched to it. Members spanning x 10 to 40 and 50 to 70 give left 10, right 70 and a width
    // of 60.
    const UIDesignElement &first = elements.at(members.first());
    double left = first.x;
    double top = first.y;
    double right = first.x + first.width;
    double bottom = first.y + first.height;
    bool sameParent = true;
    for (qsizetype index : members) {
        const UIDesignElement &m = elements.at(index);
        left = std::min(left, m.x);
        top = std::min(top, m.y);
        right = std::max(right, m.x + m.width);
        bottom = std::max(bottom, m.y + m.height);
        sameParent = sameParent && m.parentId == first.parentId;
    }
    // Counted before the new group joins the list: with two groups present, the new one gets
    // number 3.
    const auto groups = std::count_if(elements.cbegin(), elements.cend(),
        [](const UIDesignElement &e) { return e.type == UIElementType::group; });

    UIDesignElement group = UIDesignElement::defaultElement(UIElementType::group, left, top);
    group.name = QStringLiteral("编组 ") + QString::number(groups + 1);
    // Members without any extent still give a group of at least 1 by 1.
    group.width = std::max(right - left, 1.0);
    group.height = std::max(bottom - top, 1.0);
    // A parent shared by all members is kept, so grouping inside a frame stays inside it; mixed
    // parents put the group at the top level. This must be read before the loop below, which
    // overwrites the parentId of first as well, since it is a member.
    group.parentId = sameParent ? first.parentId : std::nullopt;
    for (qsizetype index : members)
        elements[index].parentId = group.id;

    // Finds the topmost selected element, locked ones included. The group goes directly after it
    // in the list: with the last selected at index 4 of 6 elements, the group is inserted at 5.
    qsizetype front = -1;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (m_selectedElementIds.contains(elements.at(i).id))
            front = i;
    }
    const qsizetype insertAt = front < 0 ? elements.size() : std::min(front + 1, elements.size());
    elements.insert(insertAt, group);

    const auto count = members.size();
    commitElements(std::move(elements));
    // The group becomes the whole selection, after the commit has put its id into the document.
    setSelectedElementIds({ group.id });
    showToast(QStringLiteral("已将 ") + QString::number(count) + QStringLiteral(" 个图元编组 (")
        + shortcutText(Qt::CTRL | Qt::Key_G) + QLatin1Char(')'));
}

void UIDesignViewModel::ungroupSelection()
{
    if (!selectedDocument())
        return;
    // Copies, not pointers: the edit below removes the groups from the list and still needs their
    // id and parentId while doing so.
    QList<UIDesignElement> groups;
    for (const UIDesignElement &e : selectedDocument()->elements) {
        if (e.type == UIElementType::group && m_selectedElementIds.contains(e.id))
            groups.append(e);
    }
    if (groups.isEmpty() || refuseChange())
        return;
    QSet<QString> released;
    edit([&](QList<UIDesignElement> &elements) {
        for (const UIDesignElement &group : std::as_const(groups)) {
            for (UIDesignElement &e : elements) {
                if (e.parentId == group.id) {
                    // Members take the parent their group had before the edit, so those of a group
                    // inside a frame go to that frame. This has to come before the group is
                    // removed, or they would keep an id that names nothing.
                    e.parentId = group.parentId;
                    released.insert(e.id);
                }
            }
            elements.removeIf([&group](const UIDesignElement &e) { return e.id == group.id; });
        }
    });
    // The former members become the selection, ready to be moved or grouped again.
    setSelectedElementIds(released);
    showToast(withShortcut(QStringLiteral("已解散编组"), Qt::CTRL | Qt::SHIFT | Qt::Key_G));
}

// Duplicates and deletion

void UIDesignViewModel::duplicateSelection()
{
    if (m_selectedElementIds.isEmpty() || refuseChange())
        return;
    QSet<QString> copies;
    edit([&](QList<UIDesignElement> &elements) {
        // The count is fixed before anything is appended, so the loop does not reach the copies.
        // Access by index also survives append() moving the list's storage, which iterators would
        // not.
        const qsizetype count = elements.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (!m_selectedElementIds.contains(elements.at(i).id))
                continue;
            // Taken by value, so changing it leaves the source alone. All but id, name and
            // position carries over, parentId included. The shift of 20 points both ways keeps the
            // copy from hiding its source: one at (100, 50) gives a copy at (120, 70).
            UIDesignElement copy = elements.at(i);
            copy.id = newUIDesignId();
            copy.name += QStringLiteral(" 副本");
            copy.x += 20;
            copy.y += 20;
            copies.insert(copy.id);
            elements.append(std::move(copy));
        }
    });
    // Selects the copies in place of the sources, so a second call duplicates the copies and
    // shifts by another 20.
    setSelectedElementIds(copies);
    showToast(QStringLiteral("已创建副本"));
}

void UIDesignViewModel::deleteSelection()
{
    if (m_selectedElementIds.isEmpty() || refuseChange())
        return;
    edit([this](QList<UIDesignElement> &elements) {
        elements.removeIf(
            [this](const UIDesignElement &e) { return m_selectedElementIds.contains(e.id); });
    });
    // The selection is emptied after the edit, which still needs it to decide what to remove;
    // afterwards its ids name no element.
    setSelectedElementIds({});
    showToast(QStringLiteral("已删除选中图元"));
}

// Alignment

namespace {

// Evens out the gaps along one axis while the outermost two elements stay put; with fewer than
// three there is nothing between them to move. The pointers to members choose the axis, x with
// width or y with height. The list is passed by value, so sorting it leaves the caller's order
// alone, while the elements pointed to do change.
void distribute(QList<UIDesignElement *> targets, double UIDesignElement::*position,
    double UIDesignElement::*length)
{
    if (targets.size() < 3)
        return;
    std::stable_sort(targets.begin(), targets.end(),
        [position](const UIDesignElement *a, const UIDesignElement *b) {
            return a->*position < b->*position;
        });
    const UIDesignElement &first = *targets.first();
    const UIDesignElement &last = *targets.last();
    double inner = 0;
    for (qsizetype i = 1; i + 1 < targets.size(); ++i)
        inner += targets.at(i)->*length;
    // The free space between first and last is shared over one gap fewer than there are elements.
    // For starts 0, 30, 100 and lengths 10, 20, 10 that is (100 - 10 - 20) / 2 = 35, which puts
    // the middle one at 45. The gap turns negative when the inner elements do not fit, and they
    // then overlap evenly.
    const double gap
        = (last.*position - (first.*position + first.*length) - inner) / double(targets.size() - 1);
    double cursor = first.*position + first.*length + gap;
    for (qsizetype i = 1; i + 1 < targets.size(); ++i) {
        targets.at(i)->*position = cursor;
        cursor += targets.at(i)->*length + gap;
    }
}

} // namespace

void UIDesignViewModel::alignSelection(UIDesignAlignment mode)
{
    if (!selectedDocument() || m_selectedElementIds.size() < 2 || refuseChange())
        return;
    pushUndo();
    QList<UIDesignElement> elements = selectedDocument()->elements;
    // These point into the local copy, so that list must not grow, shrink or be copied and then
    // written to before the commit, or they would dangle.
    QList<UIDesignElement *> targets;
    for (UIDesignElement &e : elements) {
        if (m_selectedElementIds.contains(e.id))
            targets.append(&e);
    }
    // The selected ids may name no element here. The helpers below read targets.first() and divide
    // by the count, so they need at least one target.
    if (targets.isEmpty())
        return;

    const auto fold = [&targets](auto value, auto pick) {
        double result = value(*targets.first());
        for (const UIDesignElement *e : std::as_const(targets))
            result = pick(result, value(*e));
        return result;
    };
    const auto mean = [&targets](auto value) {
        double sum = 0;
        for (const UIDesignElement *e : std::as_const(targets))
            sum += value(*e);
        return sum / double(targets.size());
    };
    const auto minimum = [](double a, double b) { return std::min(a, b); };
    const auto maximum = [](double a, double b) { return std::max(a, b); };
    switch (mode) {
    case UIDesignAlignment::alignLeft: {
        const double left = fold([](const UIDesignElement &e) { return e.x; }, minimum);
        for (UIDesignElement *e : targets)
            e->x = left;
        break;
    }
    // Uses the mean of the single centres, not the middle of the common box: centres at 5, 5 and
    // 95 give 35, where the box from 0 to 100 would give 50.
    case UIDesignAlignment::alignCenterHorizontal: {
        const double centre = mean([](const UIDesignElement &e) { return e.x + e.width * 0.5; });
        for (UIDesignElement *e : targets)
            e->x = centre - e->width * 0.5;
        break;
    }
    // The rightmost edge is found first and then each x is derived from it, because widths differ:
    // for an edge at 200, a width of 50 gives x 150.
    case UIDesignAlignment::alignRight: {
        const double right = fold([](const UIDesignElement &e) { return e.x + e.width; }, maximum);
        for (UIDesignElement *e : targets)
            e->x = right - e->width;
        break;
    }
    case UIDesignAlignment::alignTop: {
        const double top = fold([](const UIDesignElement &e) { return e.y; }, minimum);
        for (UIDesignElement *e : targets)
            e->y = top;
        break;
    }
    case UIDesignAlignment::alignCenterVertical: {
        const double centre = mean([](const UIDesignElement &e) { return e.y + e.height * 0.5; });
        for (UIDesignElement *e : targets)
            e->y = centre - e->height * 0.5;
        break;
    }
    case UIDesignAlignment::alignBottom: {
        const double bottom
            = fold([](const UIDesignElement &e) { return e.y + e.height; }, maximum);
        for (UIDesignElement *e : targets)
            e->y = bottom - e->height;
        break;
    }
    case UIDesignAlignment::distributeHorizontal:
        distribute(targets, &UIDesignElement::x, &UIDesignElement::width);
        break;
    case UIDesignAlignment::distributeVertical:
        distribute(targets, &UIDesignElement::y, &UIDesignElement::height);
        break;
    }
    commitElements(std::move(elements));
    showToast(QStringLiteral("已完成对齐"));
}

// Sets the zoom to 1 and pans so that the smallest x and y of all elements land at 60, 60; the
// extent of the design plays no part. For a smallest x of -200 and y of 50 the pan is (260, 10).
// Without elements it is (40, 30). Only the viewport is published, since no element changes.
void UIDesignViewModel::zoomToFit()
{
    const bool hasElements = selectedDocument() && !selectedDocument()->elements.isEmpty();
    QPointF pan(40, 30);
    if (hasElements) {
        // Starting from the first element, not from 0, lets a design that lies wholly at positive
        // coordinates be pulled back too: a smallest x of 500 gives a pan of -440.
        double mx = selectedDocument()->elements.first().x;
        double my = selectedDocument()->elements.first().y;
        for (const UIDesignElement &e : selectedDocument()->elements) {
            mx = std::min(mx, e.x);
            my = std::min(my, e.y);
        }
        pan = QPointF(60 - mx, 60 - my);
    }
    m_panOffset = pan;
    m_zoom = 1;
    m_changes.publish(Viewport);
}

// Images

namespace {

// Carries three outcomes in two fields: an invalid size, a valid size without data, and both
// present. addDecodedImage() treats them differently, silent for the first and a warning for the
// second.
struct DecodedImage
{
    QSize size; // invalid: the file is no picture
    std::optional<QString> pngBase64; // nothing: it could not be encoded
};

// Receives just the path and touches no view model state, so it does not depend on the thread it
// runs on. Whatever the source format was, the result is PNG.
DecodedImage decodeForInsertion(const QString &path)
{
    const QImage image = ImageDecoder::decode(path);
    if (image.isNull())
        return {};
    QByteArray png;
    // The buffer writes into png and must be open before save() can use it. png is declared first,
    // so it outlives the buffer.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        return { image.size(), std::nullopt };
    // Base64 consists of ASCII characters only, so the Latin-1 conversion loses nothing.
    return { image.size(), QString::fromLatin1(png.toBase64()) };
}

} // namespace

void UIDesignViewModel::insertImage(const QString &path)
{
    // The id is remembered at the start because the open design can change before the picture is
    // decoded; addDecodedImage() compares it on arrival. imageInsertionFinished follows in either
    // case, also when nothing was inserted, so a listener can rely on it to end a waiting state.
    const QString documentId = selectedDocument() ? selectedDocument()->id : QString();
    m_imageInsertions.run(
        this, [path] { return decodeForInsertion(path); },
        [this, documentId](const DecodedImage &decoded) {
            addDecodedImage(documentId, decoded.size, decoded.pngBase64);
            emit imageInsertionFinished();
        });
}

void UIDesignViewModel::addDecodedImage(
    const QString &documentId, QSize size, const std::optional<QString> &data)
{
    // A picture that is not one, could not be stored, or arrives after another design opened
    // adds nothing.
    if (!size.isValid() || !selectedDocument() || selectedDocument()->id != documentId)
        return;
    if (!data) {
        showToast(QStringLiteral("图片编码失败，未插入"), ToastKind::warning);
        return;
    }
    // Asked when the result arrives, not in insertImage(), because what counts is whether the
    // design can be changed now.
    if (refuseChange())
        return;
    // Pixels count as points.
    const double w = size.width();
    const double h = size.height();
    // Small pictures are enlarged to 80 wide and large ones reduced to 300: 1000 by 500 becomes
    // 300 by 150, 40 by 20 becomes 80 by 40, and 200 by 100 stays as it is.
    const double width = std::min(std::max(w, 80.0), 300.0);
    // Taking the pan off ties the place to the view, not to the design's origin: with a pan of
    // (60, 10) the element starts at (60, 110).
    UIDesignElement element = UIDesignElement::defaultElement(
        UIElementType::image, 120 - m_panOffset.x(), 120 - m_panOffset.y());
    element.name = QStringLiteral("图片图层");
    element.width = width;
    // Keeps the proportions. QSize counts a width of 0 as valid, so the divisor is held at 1 or
    // more.
    element.height = h / std::max(w, 1.0) * width;
    element.cornerRadius = 8;
    element.hasFill = true;
    element.fillColor = QStringLiteral("#FFFFFF");
    element.hasStroke = false;
    element.strokeColor = QStringLiteral("#000000");
    element.strokeWidth = 1;
    element.imageData = data;
    edit([&element](QList<UIDesignElement> &elements) { elements.append(element); });
    setSelectedElementIds({ element.id });
    setCurrentTool(UIDesignTool::select);
    showToast(QStringLiteral("已成功插入图片"));
}
