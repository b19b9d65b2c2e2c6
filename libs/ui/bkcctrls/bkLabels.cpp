#include "bkLabels.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "bkTextControls.h"

#include <QMouseEvent>
#include <QPainter>

void bkFieldCaptionLabel::refresh()
{
    if (m_controlsource.isEmpty()) return;
    auto* app = dynamic_cast<QObject*>(bk::AppServices::installed());
    QString caption;
    if (app && app->metaObject()->indexOfMethod("getCaption(QString)") >= 0)
        QMetaObject::invokeMethod(app, "getCaption", Q_RETURN_ARG(QString, caption), Q_ARG(QString, m_controlsource));
    if (!caption.isEmpty()) setText(caption);
}

bkEmailAddressLabel::bkEmailAddressLabel(QWidget* parent) : bkLabelControl(parent) { setCursor(Qt::PointingHandCursor); }

void bkEmailAddressLabel::refresh()
{
    if (!m_controlsource.isEmpty()) setText(bk::ui::boundField(m_controlsource).text());
}

void bkEmailAddressLabel::onClick()
{
    bk::ui::openLink(bk::ui::mailtoLink(text()));
}

bkHyperlinkLabel::bkHyperlinkLabel(QWidget* parent) : bkLabelControl(parent) { setCursor(Qt::PointingHandCursor); }

void bkHyperlinkLabel::onClick()
{
    if (!text().isEmpty()) bk::ui::openLink(bk::ui::webLink(text()));
}

QSize bkVerticalLabel::sizeHint() const { return QLabel::sizeHint().transposed(); }

void bkVerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), int(alignment()), text());
}

bkHelpButton::bkHelpButton(QWidget* parent) : bkImageControl(parent)
{
    setPicture(bk::ui::graphicsFile(QStringLiteral("help.png")));
    setCursor(Qt::PointingHandCursor);
}

bool bkHelpButton::init(const QVariantList& values)
{
    m_shown = !m_cHelpURL.isEmpty();
    setVisible(m_shown);
    return bkImageControl::init(values);
}

void bkHelpButton::mouseReleaseEvent(QMouseEvent* e)
{
    bkImageControl::mouseReleaseEvent(e);
    guard("click", [this] { bk::ui::openLink(m_cHelpURL); });
}

void bkHelpButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    bkImageControl::mouseDoubleClickEvent(e);
    guard("dblClick", [this] { bk::ui::openLink(m_cHelpURL); });
}

bool bkSpinnerImage::init(const QVariantList& values)
{
    setPicture(bk::ui::graphicsFile(m_cImageNameRoot + QString::number(m_nImageCount) + m_cImageExt));
    return bkImageControl::init(values);
}

void bkSpinnerImage::spin()
{
    m_nCurrentImage = m_nCurrentImage >= m_nImageCount ? 1 : m_nCurrentImage + 1;
    setPicture(bk::ui::graphicsFile(m_cImageNameRoot + QStringLiteral("%1").arg(m_nCurrentImage, 2, 10, QLatin1Char('0')) +
                                    m_cImageExt));
}
