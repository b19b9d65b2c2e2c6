// The date-time picker on a host: the host refreshed by the operation it
// names, the spring-back while disabled, the spinner switch and the hiding
// that moves the panel aside.

#include "EditorsTestSupport.h"

#include "bkCheckBox.h"
#include "bkwCtrDateTimePicker.h"

#include <QDateTimeEdit>

using namespace editorstest;

namespace {

// Stands in for the picker's host and counts its refreshes. The picker knows the operation only by
// name, so refreshData has to be Q_INVOKABLE to be found through the meta-object; Q_OBJECT in a
// source file is why the .moc is included at the end.
class LogViewer : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void refreshData() { ++refreshed; }
    int refreshed = 0;
};

class DateTimePicker : public EditorsTest {};

} // namespace

TEST_F(DateTimePicker, ChangesRefreshTheHostAndSpringBackWhileDisabled)
{
    LogViewer viewer;
    // The viewer on the stack is the parent and deletes the picker.
    auto* picker = new bkwCtrDateTimePicker(&viewer);
    ASSERT_TRUE(picker->init());
    EXPECT_TRUE(picker->oleDTPicker->calendarPopup());
    EXPECT_FALSE(picker->chkUpDown->isChecked());
    // Named after init and before the first change, so that one change accounts for the whole
    // count of 1.
    picker->setProperty("refreshMethod", QStringLiteral("refreshData"));
    const QDateTime chosen(QDate(2026, 3, 1), QTime(9, 30));
    picker->oleDTPicker->setDateTime(chosen);
    EXPECT_EQ(picker->property("tSelectedDateTime").toDateTime(), chosen);
    EXPECT_EQ(viewer.refreshed, 1);

    picker->setProperty("Enabled", false);
    EXPECT_FALSE(picker->oleDTPicker->isEnabled());
    picker->oleDTPicker->setEnabled(true); // the component lets the user change it anyway
    // The change to 6 March is undone to 1 March, 9:30, and the editor is disabled again. The
    // count stays at 1, so neither the refused change nor the way back calls the host.
    picker->oleDTPicker->setDateTime(chosen.addDays(5));
    EXPECT_EQ(picker->oleDTPicker->dateTime(), chosen) << "springs back";
    EXPECT_FALSE(picker->oleDTPicker->isEnabled());
    EXPECT_EQ(viewer.refreshed, 1);
}

TEST_F(DateTimePicker, UpDownKeepsTheFormatAndHidingMovesAside)
{
    LogViewer viewer;
    auto* picker = new bkwCtrDateTimePicker(&viewer);
    ASSERT_TRUE(picker->init());
    // A format of the test's own, set before the switch, so a format reset by the change of style
    // would show.
    picker->oleDTPicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    press(picker->chkUpDown);
    EXPECT_FALSE(picker->oleDTPicker->calendarPopup()) << "spinner style";
    EXPECT_EQ(picker->oleDTPicker->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    press(picker->chkUpDown);
    EXPECT_TRUE(picker->oleDTPicker->calendarPopup());

    picker->move(40, 12);
    // Hiding moves the panel to x = -2000 and keeps its old place, 40 and 12, in nVisibleLeft and
    // nVisibleTop; showing it takes the place back from there.
    picker->setProperty("Visible", false);
    EXPECT_EQ(picker->x(), -2000);
    EXPECT_EQ(picker->property("nVisibleLeft").toInt(), 40);
    EXPECT_EQ(picker->property("nVisibleTop").toInt(), 12);
    picker->setProperty("Visible", true);
    EXPECT_EQ(picker->pos(), QPoint(40, 12));
    viewer.resize(360, 40);
    screenshot(&viewer, QStringLiteral("editors_date_time_picker"));
}

#include "bkwCtrDateTimePickerTest.moc"
