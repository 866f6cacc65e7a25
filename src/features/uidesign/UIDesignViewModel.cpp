#include "features/uidesign/UIDesignViewModel.h"

#include "core/ViewModelProperty.h"
#include "features/uidesign/UIDesignRepository.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

const QPointF kInitialPan { 40, 30 };

} // namespace

UIDesignViewModel::UIDesignViewModel(QObject *parent)
    : UIDesignViewModel(UIDesignRepository::shared(), {}, parent)
{ }

UIDesignViewModel::UIDesignViewModel(
    UIDesignRepository &repository, ToastCallback toast, QObject *parent)
    : QObject(parent)
    , onShowToast(std::move(toast))
    , m_repository(repository)
{
    // The debounce would drop the last edits with the process: they are written on the way out.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this,
            &UIDesignViewModel::flushPendingSave);
    }
    loadDocuments();
}

UIDesignViewModel::~UIDesignViewModel()
{
    const QSignalBlocker blocker(this);
    flushPendingSave();
}

QString UIDesignViewModel::damagedMessage()
{
    return QStringLiteral("该设计稿的图元数据已损坏，已以只读方式打开，原始数据不会被覆盖");
}

// MARK: Published fields

void UIDesignViewModel::setDocumentSearchText(const QString &text)
{
    ViewModelProperty::set(this, m_documentSearchText, text, &UIDesignViewModel::panelsChanged);
}

void UIDesignViewModel::setSidebarOpen(bool open)
{
    ViewModelProperty::set(this, m_isSidebarOpen, open, &UIDesignViewModel::panelsChanged);
}

void UIDesignViewModel::setSidebarTab(UIDesignSidebarTab tab)
{
    ViewModelProperty::set(this, m_sidebarTab, tab, &UIDesignViewModel::panelsChanged);
}

void UIDesignViewModel::setInspectorOpen(bool open)
{
    ViewModelProperty::set(this, m_isInspectorOpen, open, &UIDesignViewModel::panelsChanged);
}

void UIDesignViewModel::setCurrentTool(UIDesignTool tool)
{
    ViewModelProperty::set(this, m_currentTool, tool, &UIDesignViewModel::toolChanged);
}

void UIDesignViewModel::setSelectedElementIds(const QSet<QString> &ids)
{
    ViewModelProperty::set(this, m_selectedElementIds, ids, &UIDesignViewModel::selectionChanged);
}

void UIDesignViewModel::setZoom(double zoom)
{
    ViewModelProperty::set(this, m_zoom, zoom, &UIDesignViewModel::viewportChanged);
}

void UIDesignViewModel::setPanOffset(QPointF offset)
{
    ViewModelProperty::set(this, m_panOffset, offset, &UIDesignViewModel::viewportChanged);
}

void UIDesignViewModel::setExportScale(double scale)
{
    ViewModelProperty::set(this, m_exportScale, scale, &UIDesignViewModel::exportSettingsChanged);
}

void UIDesignViewModel::setExportFormat(UIDesignExportFormat format)
{
    ViewModelProperty::set(
        this, m_exportFormat, format, &UIDesignViewModel::exportSettingsChanged);
}

// MARK: Derived values

bool UIDesignViewModel::isEditable() const
{
    return m_selectedDocument && !m_selectedDocument->isDamaged;
}

std::optional<UIDesignElement> UIDesignViewModel::selectedElement() const
{
    if (!m_selectedDocument || m_selectedElementIds.size() != 1)
        return std::nullopt;
    if (const UIDesignElement *element
        = m_selectedDocument->element(*m_selectedElementIds.cbegin()))
        return *element;
    return std::nullopt;
}

bool UIDesignViewModel::selectionContainsGroup() const
{
    if (!m_selectedDocument)
        return false;
    return std::any_of(m_selectedDocument->elements.cbegin(), m_selectedDocument->elements.cend(),
        [this](const UIDesignElement &e) {
            return e.type == UIElementType::group && m_selectedElementIds.contains(e.id);
        });
}

// MARK: Helpers

void UIDesignViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

bool UIDesignViewModel::refuseChange() const
{
    if (!m_selectedDocument)
        return true;
    if (!m_selectedDocument->isDamaged)
        return false;
    showToast(damagedMessage(), ToastKind::warning);
    return true;
}

namespace {

// The zoom and pan the canvas shows for stored ones: a zoom stored by another writer may lie
// outside what the canvas can show.
double shownZoom(const CanvasConfig &config)
{
    return std::isnan(config.zoom) ? 1.0
                                   : std::clamp(config.zoom, UIDesignViewModel::minZoom,
                                         UIDesignViewModel::maxZoom);
}

QPointF shownPan(const CanvasConfig &config)
{
    return QPointF(std::isfinite(config.panX) ? config.panX : 0,
        std::isfinite(config.panY) ? config.panY : 0);
}

} // namespace

void UIDesignViewModel::applyCanvasConfig(const UIDesignDocument &document)
{
    const CanvasConfig &config = document.canvasConfig;
    m_canvasBackgroundHex = config.backgroundColorHex;
    m_showGrid = config.showGrid;
    m_gridSize = config.gridSize;
    m_showRulers = config.showRulers;
    m_zoom = shownZoom(config);
    m_panOffset = shownPan(config);
    emit canvasChanged();
    ViewModelProperty::announce(this, &UIDesignViewModel::viewportChanged);
}

void UIDesignViewModel::openDocument(const UIDesignDocument &document)
{
    m_selectedDocument = document;
    m_selectedElementIds.clear();
    m_history.clear();
    emit documentChanged();
    emit selectionChanged();
    applyCanvasConfig(document);
    if (document.isDamaged)
        showToast(damagedMessage(), ToastKind::warning);
}

void UIDesignViewModel::requestSave()
{
    m_hasUnsavedChanges = true;
    m_autoSave.schedule(autoSaveDelayMs, [this] { saveCurrentDocument(); });
}

void UIDesignViewModel::commitElements(QList<UIDesignElement> elements)
{
    m_selectedDocument->elements = std::move(elements);
    emit documentChanged();
    emit changed();
    requestSave();
}

void UIDesignViewModel::edit(const std::function<void(QList<UIDesignElement> &)> &change)
{
    if (refuseChange())
        return;
    pushUndo();
    QList<UIDesignElement> elements = m_selectedDocument->elements;
    change(elements);
    commitElements(std::move(elements));
}

// MARK: Documents

void UIDesignViewModel::loadDocuments()
{
    m_documents = m_repository.fetchAll();
    emit documentsChanged();
    const bool stillThere = m_selectedDocument
        && std::any_of(m_documents.cbegin(), m_documents.cend(),
            [this](const UIDesignDocument &d) { return d.id == m_selectedDocument->id; });
    if (m_selectedDocument && !stillThere) {
        // The stored design is gone (the laboratory cleared the table): what was pending for it
        // is dropped, so cleared data stays cleared.
        m_autoSave.cancel();
        m_hasUnsavedChanges = false;
        m_selectedDocument.reset();
        if (m_documents.isEmpty()) {
            m_selectedElementIds.clear();
            m_history.clear();
            emit documentChanged();
            emit selectionChanged();
        }
    }
    if (!m_selectedDocument && !m_documents.isEmpty()) {
        openDocument(m_documents.first());
        return;
    }
    emit changed();
}

void UIDesignViewModel::selectDocument(const QString &id)
{
    const auto found = std::find_if(m_documents.cbegin(), m_documents.cend(),
        [&id](const UIDesignDocument &d) { return d.id == id; });
    if (found == m_documents.cend())
        return;
    flushPendingSave();
    // The save above may have replaced the list entry: look it up again.
    for (const UIDesignDocument &document : std::as_const(m_documents)) {
        if (document.id == id) {
            openDocument(document);
            return;
        }
    }
}

void UIDesignViewModel::createDocument(const QString &title)
{
    flushPendingSave();
    UIDesignDocument document;
    document.id = newUIDesignId();
    document.title = title;
    document.createdAt = Date::now();
    document.updatedAt = document.createdAt;
    document.canvasConfig.panX = kInitialPan.x();
    document.canvasConfig.panY = kInitialPan.y();
    if (!m_repository.save(document)) {
        showToast(QStringLiteral("创建设计稿失败"), ToastKind::warning);
        return;
    }
    m_documents.prepend(document);
    emit documentsChanged();
    openDocument(document);
    showToast(QStringLiteral("已创建设计稿: ") + title);
}

void UIDesignViewModel::deleteDocument(const QString &id)
{
    if (m_documents.size() < 2) {
        showToast(QStringLiteral("请至少保留一份设计稿"), ToastKind::warning);
        return;
    }
    const bool deletingOpen = m_selectedDocument && m_selectedDocument->id == id;
    if (deletingOpen) {
        // Nothing pending of the design that goes is worth writing.
        m_autoSave.cancel();
        m_hasUnsavedChanges = false;
    } else {
        flushPendingSave();
    }
    if (!m_repository.deleteDocument(id)) {
        showToast(QStringLiteral("删除设计稿失败"), ToastKind::warning);
        return;
    }
    m_documents.removeIf([&id](const UIDesignDocument &d) { return d.id == id; });
    emit documentsChanged();
    if (deletingOpen) {
        if (m_documents.isEmpty()) {
            m_selectedDocument.reset();
            emit documentChanged();
        } else {
            openDocument(m_documents.first());
        }
    }
    showToast(QStringLiteral("已删除设计稿"));
    emit changed();
}

bool UIDesignViewModel::saveCurrentDocument()
{
    m_autoSave.cancel();
    if (!m_selectedDocument || m_selectedDocument->isDamaged)
        return false;
    UIDesignDocument copy = *m_selectedDocument;
    copy.canvasConfig = canvasConfigToStore();
    copy.updatedAt = Date::now();
    m_selectedDocument = copy;
    for (UIDesignDocument &document : m_documents) {
        if (document.id == copy.id) {
            document = copy;
            break;
        }
    }
    emit documentChanged();
    emit documentsChanged();
    emit changed();
    if (!m_repository.save(copy)) {
        showToast(QStringLiteral("设计稿保存失败"), ToastKind::warning);
        return false;
    }
    // The stored canvas text is now the one written.
    const std::string written = UIDesignJson::canvasConfigText(copy.canvasConfig, copy.canvasConfigText);
    m_selectedDocument->canvasConfigText = written;
    for (UIDesignDocument &document : m_documents) {
        if (document.id == copy.id)
            document.canvasConfigText = written;
    }
    m_hasUnsavedChanges = false;
    return true;
}

CanvasConfig UIDesignViewModel::canvasConfigToStore() const
{
    // The viewport as stored while the canvas still shows it (a zoom beyond the bounds stays as
    // stored until the person zooms); the other settings are stored as they are set.
    CanvasConfig config = m_selectedDocument->canvasConfig;
    config.backgroundColorHex = m_canvasBackgroundHex;
    config.showGrid = m_showGrid;
    config.gridSize = m_gridSize;
    config.showRulers = m_showRulers;
    if (m_zoom != shownZoom(config))
        config.zoom = m_zoom;
    if (m_panOffset != shownPan(config)) {
        config.panX = m_panOffset.x();
        config.panY = m_panOffset.y();
    }
    return config;
}

void UIDesignViewModel::flushPendingSave()
{
    if (m_hasUnsavedChanges || m_autoSave.isPending())
        saveCurrentDocument();
}

// MARK: Canvas settings

namespace {

template<typename Value>
void storeCanvasSetting(std::optional<UIDesignDocument> &document, Value CanvasConfig::*field,
    const Value &value)
{
    if (document)
        document->canvasConfig.*field = value;
}

} // namespace

void UIDesignViewModel::setCanvasBackground(const QString &hex)
{
    ViewModelProperty::set(this, m_canvasBackgroundHex, hex, &UIDesignViewModel::canvasChanged);
    storeCanvasSetting(m_selectedDocument, &CanvasConfig::backgroundColorHex, hex);
    if (isEditable())
        saveCurrentDocument();
}

void UIDesignViewModel::toggleShowGrid()
{
    ViewModelProperty::set(this, m_showGrid, !m_showGrid, &UIDesignViewModel::canvasChanged);
    storeCanvasSetting(m_selectedDocument, &CanvasConfig::showGrid, m_showGrid);
    if (isEditable())
        saveCurrentDocument();
}

void UIDesignViewModel::setGridSize(double size)
{
    ViewModelProperty::set(this, m_gridSize, size, &UIDesignViewModel::canvasChanged);
    storeCanvasSetting(m_selectedDocument, &CanvasConfig::gridSize, size);
    if (isEditable())
        saveCurrentDocument();
}

void UIDesignViewModel::toggleShowRulers()
{
    ViewModelProperty::set(this, m_showRulers, !m_showRulers, &UIDesignViewModel::canvasChanged);
    storeCanvasSetting(m_selectedDocument, &CanvasConfig::showRulers, m_showRulers);
    if (isEditable())
        saveCurrentDocument();
}

// MARK: Gestures

void UIDesignViewModel::applyGestureStep(
    const std::function<void(QList<UIDesignElement> &)> &change)
{
    if (!isEditable())
        return;
    change(m_selectedDocument->elements);
    emit documentChanged();
    emit changed();
}

void UIDesignViewModel::finishGesture(const std::function<void(QList<UIDesignElement> &)> &change)
{
    if (!isEditable())
        return;
    QList<UIDesignElement> elements = m_selectedDocument->elements;
    if (change)
        change(elements);
    commitElements(std::move(elements));
}

// MARK: History

void UIDesignViewModel::pushUndo()
{
    if (!m_selectedDocument)
        return;
    m_history.record(m_selectedDocument->elements);
}

void UIDesignViewModel::undo()
{
    if (!m_selectedDocument || !m_history.canUndo() || refuseChange())
        return;
    commitElements(m_history.undo(m_selectedDocument->elements));
    showToast(QStringLiteral("已撤销"));
}

void UIDesignViewModel::redo()
{
    if (!m_selectedDocument || !m_history.canRedo() || refuseChange())
        return;
    commitElements(m_history.redo(m_selectedDocument->elements));
    showToast(QStringLiteral("已重做"));
}
