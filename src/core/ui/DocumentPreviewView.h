#pragma once

#include <QUrl>
#include <QWidget>

// The preview of a word-processing document or a presentation: the file named by url. Until the
// document renderer arrives it shows the file's name on the light grey ground the previews lie
// on (the same in both appearances). Setting the url it already shows does nothing.
class DocumentPreviewView final : public QWidget
{
public:
    explicit DocumentPreviewView(QWidget *parent = nullptr);

    const QUrl &url() const { return m_url; }
    void setUrl(const QUrl &url);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
};
