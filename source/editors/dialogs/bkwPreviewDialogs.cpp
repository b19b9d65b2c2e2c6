/*
 * Holds two separate dialogs: one shows an image file scaled to the window, the other turns a
 * video address and a size into iframe markup. The preview keeps the loaded picture at full size,
 * and fit() redraws from it after a load or a resize. The YouTube dialog ties width and height
 * together at 16:9 through widthLeft() and heightLeft(). Its ok() calls buildCode() and closes
 * only when that returns markup; the caller then reads the stored code.
 */
#include "bkwPreviewDialogs.h"

#include "ControlKit.h"
#include "EditorKit.h"
#include "bkCheckBox.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"

#include <QFileInfo>
#include <QPixmap>

#include <cmath>

using namespace bk::editors;
using bk::ui::namedMember;

// ---- image preview ----

bkwImagePreview::bkwImagePreview(QWidget* parent)
    : bkwModalDialog(parent), imgPreview(namedMember<bkImageControl>(this, "imgPreview"))
{
    setName(QStringLiteral("bkwImagePreview"));
    setWindowTitle(QStringLiteral("Image Preview"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    imgPreview->setAlignment(Qt::AlignCenter);
    // The preview changes nothing, so there is nothing to cancel.
    ctrOKCancel->cmdCancel->setVisible(false);
    resize(520, 440);
}

void bkwImagePreview::setCImageFile(const QString& file)
{
    // A name that is empty, is not a file or cannot be read as a picture leaves the previous
    // picture and its name in place, so the two stay a pair.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    QPixmap picture(file);
    if (picture.isNull()) return;
    m_picture = picture;
    m_cImageFile = file;
    fit();
}

void bkwImagePreview::fit()
{
    // The geometry is set first because the scaling below uses the label's size. In a 520 by 440
    // window the label is 496 by 374, and a 1000 by 500 picture becomes 496 by 248. Scaling starts
    // from m_picture, so repeated resizing does not blur the result.
    imgPreview->setGeometry(12, 12, width() - 24, height() - 66);
    ctrOKCancel->setGeometry(width() - 184, height() - 42, 172, 30);
    if (!m_picture.isNull())
        imgPreview->setPixmap(m_picture.scaled(imgPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void bkwImagePreview::resizeEvent(QResizeEvent* e)
{
    bkwModalDialog::resizeEvent(e);
    fit();
}

// ---- YouTube ----

namespace {

// toHtmlEscaped() covers the angle brackets, the ampersand and the double quote but not the
// apostrophe, which is added here.
QString htmlEscaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;")); }

} // namespace

bkwEmbedYouTube::bkwEmbedYouTube(QWidget* parent)
    : bkwModalDialog(parent), txtURL(namedMember<bkTextBox>(this, "txtURL")),
      txtWidth(namedMember<bkTextBox>(this, "txtWidth")), txtHeight(namedMember<bkTextBox>(this, "txtHeight")),
      chkFullscreen(namedMember<bkCheckBox>(this, "chkFullscreen")),
      chkAspectRatio(namedMember<bkCheckBox>(this, "chkAspectRatio"))
{
    setName(QStringLiteral("bkwEmbedYouTube"));
    setWindowTitle(QStringLiteral("Generate YouTube embed code"));
    resize(460, 180);
    for (auto [name, text, y] : {std::tuple{"lblURL", "YouTube URL", 16}, std::tuple{"lblWidth", "Width", 48},
                                 std::tuple{"lblHeight", "Height", 80}}) {
        auto* l = namedMember<bkLabelControl>(this, name);
        l->setText(QString::fromLatin1(text));
        l->setGeometry(12, y, 90, 20);
    }
    txtURL->setGeometry(106, 14, 342, 24);
    txtURL->setMaxLength(255);
    txtWidth->setGeometry(106, 46, 80, 24);
    txtHeight->setGeometry(106, 78, 80, 24);
    txtWidth->setValue(QStringLiteral("480"));
    txtHeight->setValue(QStringLiteral("270"));
    chkFullscreen->setText(QStringLiteral("Allow fullscreen"));
    chkFullscreen->setGeometry(210, 46, 238, 24);
    chkAspectRatio->setText(QStringLiteral("Force 16:9 aspect ratio"));
    chkAspectRatio->setGeometry(210, 78, 238, 24);
    // Ticked before the handlers are connected, so the default size of 480 by 270, already 16:9,
    // is not recalculated.
    chkAspectRatio->setChecked(true);
    ctrOKCancel->setGeometry(276, 138, 172, 30);
    // editingFinished comes when the user leaves the box or presses Enter, not when code sets the
    // text, so the two handlers do not set each other off.
    connect(txtWidth, &QLineEdit::editingFinished, this, [this] { widthLeft(); });
    connect(txtHeight, &QLineEdit::editingFinished, this, [this] { heightLeft(); });
    connect(chkAspectRatio, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) widthLeft();
    });
}

QString bkwEmbedYouTube::numberText(double v)
{
    // Two decimals are written and spare zeros then cut: 112.5 goes from "112.50" to "112.5", and
    // 100 from "100.00" to "100". The test for a point stops the loop before it eats the zeros of
    // 100 itself.
    QString t = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

// Text that is not a number counts as 0.
double bkwEmbedYouTube::width_() const { return txtWidth->text().trimmed().toDouble(); }
double bkwEmbedYouTube::height_() const { return txtHeight->text().trimmed().toDouble(); }

// A width of 640 gives a height of 360. The value is a double, so the division keeps its fraction.
void bkwEmbedYouTube::widthLeft() { txtHeight->setValue(numberText(width_() * 9 / 16)); }

void bkwEmbedYouTube::heightLeft() { txtWidth->setValue(numberText(height_() * 16 / 9)); }

QString bkwEmbedYouTube::buildCode()
{
    // An error from an earlier attempt must not outlive it. An empty result means the address was
    // refused and m_cErrorText says why.
    m_cErrorText.clear();
    const QString url = txtURL->text().trimmed();
    if (!url.isEmpty() && !url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        m_cErrorText = (QStringLiteral("Only http:// and https:// addresses can be embedded."));
        return {};
    }
    QString source = url;
    // Turns the address of a watch page into that of the player: "watch?v=abc" becomes
    // "embed/abc".
    source.replace(QLatin1String("watch?v="), QLatin1String("embed/"));
    const bool full = chkFullscreen->isChecked();
    const QString q = QStringLiteral("\"");
    return QStringLiteral("<iframe frameborder=\"0\" scrolling=\"no\" marginheight=\"0\" marginwidth=\"0\" width=") + q +
           numberText(width_()) + q + QStringLiteral(" height=") + q + numberText(height_()) + q +
           QStringLiteral(" type=\"text/html\" allowfullscreen=") + q + (full ? "yes" : "no") + q +
           QStringLiteral(" src=") + q + htmlEscaped(source) +
           QStringLiteral("?autoplay=0&iv_load_policy=3&showinfo=0&rel=0&cc_load_policy=0&fs=") + (full ? "1" : "0") +
           q + QStringLiteral("></iframe>");
}

void bkwEmbedYouTube::ok()
{
    const QString code = buildCode();
    if (code.isEmpty()) {
        // The dialog stays open for another address.
        postMessage(m_cErrorText);
        return;
    }
    m_cEmbedCode = code;
    hide();
}

void bkwEmbedYouTube::cancel()
{
    // Drops code from an earlier OK, so a cancelled dialog hands back nothing.
    m_cEmbedCode.clear();
    bkwModalDialog::cancel();
}
