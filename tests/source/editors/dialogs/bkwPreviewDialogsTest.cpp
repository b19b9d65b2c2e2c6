// The image preview and the YouTube embed code.

#include "EditorsTestSupport.h"

#include "bkCheckBox.h"
#include "bkImageControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwPreviewDialogs.h"

#include <QImage>

using namespace editorstest;

namespace {
// Checks two dialogs: one shows an image file and the other turns a video address and a size into
// an iframe snippet. The preview tests set the file property and look at the pixmap that results.
// The embed tests fill in the text boxes, call the handlers for leaving a field, and read the code
// after OK. Width and height are tied at sixteen to nine while the ratio box is ticked, so the
// order of edits and handler calls decides the expected numbers.
class Previews : public EditorsTest {};

// Stops right after "fs=" so that each case can append 1 for fullscreen or 0 without it.
const char* const kQuery = "?autoplay=0&iv_load_policy=3&showinfo=0&rel=0&cc_load_policy=0&fs=";
}

TEST_F(Previews, PreviewTakesOnlyAnExistingImageFile)
{
    DialogPtr d(dialog<bkwImagePreview>(QStringLiteral("bkwImagePreview")));
    auto* p = static_cast<bkwImagePreview*>(d.get());
    ASSERT_TRUE(p);
    // The dialog has not been shown, so plain visibility would be false for any child. Asking
    // relative to the parent tells whether the button would appear along with it.
    EXPECT_FALSE(p->ctrOKCancel->cmdCancel->isVisibleTo(p));
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    // Names a file that is not created, so setting it has to leave both the property and the
    // picture empty.
    const QString missing = QString::fromStdString(dir.file("none.png"));
    p->setProperty("cImageFile", missing);
    EXPECT_EQ(p->cImageFile(), QString());
    EXPECT_TRUE(p->imgPreview->pixmap().isNull());
    const QString file = QString::fromStdString(dir.file("wide.png"));
    // A plain 4 to 1 picture. The check below compares proportions and not pixels, so the preview
    // may scale it to any size.
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    ASSERT_TRUE(wide.save(file));
    p->setProperty("cImageFile", file);
    EXPECT_EQ(p->cImageFile(), file);
    const QSize shown = p->imgPreview->pixmap().size();
    EXPECT_EQ(shown.width(), 4 * shown.height()) << "proportions kept";
    // A refused name leaves the earlier file in place; it does not clear it.
    p->setProperty("cImageFile", missing);
    EXPECT_EQ(p->cImageFile(), file) << "a later bad name is refused";
}

TEST_F(Previews, YouTubeCodeForTheDialogsValues)
{
    // A watch address is rewritten to its embed form, while a youtu.be address is used as it
    // stands. An empty address still produces code, with nothing in src ahead of the query. Quotes
    // in the address come out as &quot; so that they cannot end the src attribute early.
    const struct {
        const char* url;
        bool fullscreen;
        // Null leaves the default width of 480, whose height is 480 * 9 / 16 = 270. A width of 500
        // gives 281.25, so heights are not rounded.
        const char* width;
        QString code;
        // The message expected when the address is turned down, or null where code is made. A
        // refusal leaves the code empty.
        const char* refused;
    } cases[] = {
        {"https://www.youtube.com/watch?v=abc", false, nullptr,
         QStringLiteral("<iframe frameborder=\"0\" scrolling=\"no\" marginheight=\"0\" marginwidth=\"0\" width=\"480\" "
                        "height=\"270\" type=\"text/html\" allowfullscreen=\"no\" src=\"https://www.youtube.com/embed/abc") +
             kQuery + "0\"></iframe>",
         nullptr},
        {"https://youtu.be/abc", true, "500",
         QStringLiteral("<iframe frameborder=\"0\" scrolling=\"no\" marginheight=\"0\" marginwidth=\"0\" width=\"500\" "
                        "height=\"281.25\" type=\"text/html\" allowfullscreen=\"yes\" src=\"https://youtu.be/abc") +
             kQuery + "1\"></iframe>",
         nullptr},
        {"", false, nullptr,
         QStringLiteral("<iframe frameborder=\"0\" scrolling=\"no\" marginheight=\"0\" marginwidth=\"0\" width=\"480\" "
                        "height=\"270\" type=\"text/html\" allowfullscreen=\"no\" src=\"") + kQuery + "0\"></iframe>",
         nullptr},
        {"http://x/watch?v=a\"onload=\"alert(1)", false, nullptr,
         QStringLiteral("<iframe frameborder=\"0\" scrolling=\"no\" marginheight=\"0\" marginwidth=\"0\" width=\"480\" "
                        "height=\"270\" type=\"text/html\" allowfullscreen=\"no\" src=\"http://x/embed/a&quot;onload=&quot;alert(1)") +
             kQuery + "0\"></iframe>",
         nullptr},
        {"javascript:x", false, nullptr, QString(), "Only http:// and https:// addresses can be embedded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        DialogPtr d(dialog<bkwEmbedYouTube>(QStringLiteral("embedYouTube")));
        auto* y = static_cast<bkwEmbedYouTube*>(d.get());
        ASSERT_TRUE(y);
        services.messages.clear();
        y->txtURL->setText(QString::fromLatin1(c.url));
        y->chkFullscreen->setChecked(c.fullscreen);
        if (c.width) {
            y->txtWidth->setText(QString::fromLatin1(c.width));
            // Setting the text alone does not count as leaving the field, so the handler that
            // works out the height is called by hand.
            y->widthLeft();
        }
        bk::test::WhenShown<bkwEmbedYouTube> ok([](bkwEmbedYouTube* shown) {
            press(shown->ctrOKCancel->cmdOK);
            // A refused address keeps the dialog open after OK. Cancel then closes it, without
            // which show(1) would not return.
            if (shown->isVisible()) press(shown->ctrOKCancel->cmdCancel);
        });
        y->show(1);
        EXPECT_EQ(y->property("cEmbedCode").toString(), c.code);
        EXPECT_EQ(services.messages, c.refused ? QStringList{c.refused} : QStringList{});
    }
}

TEST_F(Previews, YouTubeSizesFollowSixteenToNine)
{
    DialogPtr d(dialog<bkwEmbedYouTube>(QStringLiteral("embedYouTube")));
    auto* y = static_cast<bkwEmbedYouTube*>(d.get());
    EXPECT_EQ(y->txtURL->maxLength(), 255);
    EXPECT_TRUE(y->chkAspectRatio->isChecked());
    y->txtHeight->setText(QStringLiteral("360"));
    y->heightLeft();
    // 360 * 16 / 9 = 640.
    EXPECT_EQ(y->txtWidth->text(), QStringLiteral("640"));
    // The handler is not called this time, so the width stays at 640 and the two sizes no longer
    // match. That mismatch is what the next two steps work on.
    y->txtHeight->setText(QStringLiteral("100"));
    y->chkAspectRatio->setChecked(false);
    EXPECT_EQ(y->txtHeight->text(), QStringLiteral("100")) << "clearing the box changes nothing";
    // Ticking the box takes the width as the one to keep: 640 * 9 / 16 = 360 replaces the 100.
    y->chkAspectRatio->setChecked(true);
    EXPECT_EQ(y->txtHeight->text(), QStringLiteral("360")) << "ticking applies the width";
    y->txtURL->setText(QStringLiteral("https://www.youtube.com/watch?v=abc"));
    y->ok();
    EXPECT_FALSE(y->property("cEmbedCode").toString().isEmpty());
    y->cancel();
    EXPECT_EQ(y->property("cEmbedCode").toString(), QString()) << "Cancel empties the code";
}
