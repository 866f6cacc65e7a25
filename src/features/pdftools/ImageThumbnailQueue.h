#pragma once

#include "features/pdftools/PdfProcessingService.h"
#include "platform/BackgroundWork.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>

// The thumbnails of the images-to-PDF list, decoded on workers only for the rows a view shows:
// each wish replaces the one before, so rows scrolled past before their turn are skipped, and
// the rows asked for go in their order, a few at once. A decode that started runs to its end
// and is kept. Owner's thread only.
class ImageThumbnailQueue final
{
public:
    struct Row
    {
        QUuid id;
        QString path;
    };
    using Made = std::function<void(const QUuid &id, const PdfProcessingService::ImageThumbnail &)>;

    // Decodes running at once: a screen of rows shows soon, and the rest of the machine (the
    // PDF being written) keeps its cores.
    static constexpr int parallel = 2;

    // made runs on the owner's thread for each decode, unless the owner is gone by then.
    ImageThumbnailQueue(QObject *owner, Made made);

    // The rows wanted now, in order; rows that are decoding already are not started again.
    void want(const QList<Row> &rows);
    // Decodes waiting and running.
    int inFlight() const { return int(m_wanted.size()) + m_work.inFlight(); }

private:
    void startMore();

    QObject *m_owner;
    Made m_made;
    BackgroundWork m_work;
    QList<Row> m_wanted;
    QSet<QUuid> m_running;
};
