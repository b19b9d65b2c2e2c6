#include "../UiTestSupport.h"

#include "bkCommonDialog.h"
#include "ctFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace commondialogtest {
namespace {

// Files to choose from, and a step run on the open (non-native) dialog.
class FileDialogs : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        folder = tmp.qpath() + QStringLiteral("/picks");
        elsewhere = tmp.qpath() + QStringLiteral("/elsewhere");
        QDir().mkpath(folder);
        QDir().mkpath(elsewhere);
        for (const char* name : {"a.csv", "b.csv", "c.csv", "notes.txt"}) {
            QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        m_before = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_before);
        uitest::UiTest::TearDown();
    }
    static void onDialog(std::function<void(QFileDialog*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            step(d);
        });
    }
    // Chooses the files of the folder by name and accepts.
    void choose(const QStringList& names, bool elsewhereFirst = false)
    {
        const QString dir = folder;
        const QString other = elsewhere;
        onDialog([=](QFileDialog* d) {
            // The user browsed elsewhere, and the process's folder went with it.
            if (elsewhereFirst) QDir::setCurrent(other);
            d->setDirectory(dir);
            QString text;
            if (names.size() == 1)
                text = names.first();
            else
                for (const QString& n : names) text += QLatin1Char('"') + n + QStringLiteral("\" ");
            d->selectFile(text.trimmed());
            static_cast<QDialog*>(d)->accept();
        });
    }

    QString folder, elsewhere;

private:
    QString m_before;
};

TEST_F(FileDialogs, AddFilterSelectsTheSecondEntryAfterEveryCall)
{
    QObject* made = factory->make(QStringLiteral("commonDialog"));
    auto* dialog = qobject_cast<bkCommonDialog*>(made);
    ASSERT_NE(dialog, nullptr);
    for (int n = 1; n <= 3; ++n) {
        dialog->setProperty("nFilterIndex", 7);
        dialog->addFilter(QStringLiteral("F%1").arg(n), QStringLiteral("*.f%1").arg(n));
        EXPECT_EQ(dialog->nFilterIndex(), 2);
    }
    // The second entry is the caller's first filter.
    EXPECT_EQ(dialog->aFilterList().value(1).first, QStringLiteral("F1"));
    dialog->release();
}

TEST_F(FileDialogs, EveryOptionAddsItsFlagToTheRequest)
{
    struct Case {
        const char* option;
        int flag;
    };
    for (const Case& c : {Case{"lNewExplorer", 524288}, Case{"lHideReadOnly", 4}, Case{"lFileMustExist", 4096},
                          Case{"lNoNetworkButton", 131072}, Case{"lNoChangeDir", 8}, Case{"lNoValidate", 256},
                          Case{"lAllowMultiSelect", 512}}) {
        bkCommonDialog d;
        for (const char* p : {"lNewExplorer", "lHideReadOnly", "lFileMustExist", "lNoNetworkButton", "lNoChangeDir",
                              "lNoValidate", "lAllowMultiSelect"})
            d.setProperty(p, false);
        d.setProperty(c.option, true);
        EXPECT_EQ(d.buildRequest().flags, c.flag) << c.option;
    }
    bkCommonDialog d;
    d.setProperty("lAllowMultiSelect", true);
    d.setProperty("lSaveDialog", true);
    EXPECT_FALSE(d.buildRequest().flags & bkCommonDialog::kAllowMultiSelect);
    EXPECT_EQ(d.buildRequest().exFlags, 0);
    d.setProperty("lNoPlacesBar", true);
    d.setProperty("cFileName", QString(2000, QLatin1Char('n')));
    d.setProperty("cInitialDirectory", QString(400, QLatin1Char('d')));
    const bkCommonDialog::Request r = d.buildRequest();
    EXPECT_EQ(r.exFlags, 1);
    EXPECT_EQ(r.fileName.size(), 1023);
    EXPECT_EQ(r.initialDirectory.size(), 259);
    EXPECT_EQ(r.maxFileName, 1024);
    EXPECT_EQ(r.maxFileTitle, 300);
    EXPECT_EQ(r.maxCustomFilter, 1024);
}

TEST_F(FileDialogs, Getfile2BuildsItsFiltersFromTheExtensions)
{
    const auto csv = bk::ui::getfile2Filters(QStringLiteral("csv,txt"));
    ASSERT_EQ(csv.size(), 2);
    EXPECT_EQ(csv[0], (QPair<QString, QString>{"CSV files (*.csv)", "*.csv"}));
    EXPECT_EQ(csv[1], (QPair<QString, QString>{"TXT files (*.txt)", "*.txt"}));
    const auto images = bk::ui::getfile2Filters(
        QStringLiteral("Image files|*.bmp;*.jpg;*.gif;*.jpeg;*.png;*.tif;*.tiff;*.webp"));
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].first, QStringLiteral("Image files"));
    EXPECT_EQ(images[0].second.split(QLatin1Char(';')).size(), 8);

    onDialog([this](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Get File"));
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(d->nameFilters().contains(QStringLiteral("CSV files (*.csv)")));
        EXPECT_TRUE(d->nameFilters().contains(QStringLiteral("TXT files (*.txt)")));
        // The first of the caller's filters is the one selected.
        EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("CSV files (*.csv)"));
        d->setDirectory(folder);
        d->selectFile(QStringLiteral("b.csv"));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(bk::ui::getfile2(QStringLiteral("csv,txt")), folder + QStringLiteral("/b.csv"));

    onDialog([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(bk::ui::getfile2(QStringLiteral("csv"), QStringLiteral("Select CSV/TSV file")), QString());
}

TEST_F(FileDialogs, SeveralOrOneChosenFilesAndCancelFillTheResults)
{
    struct Case {
        QStringList names;
        int count;
        QString fileName;
    };
    for (const Case& c : {Case{{"a.csv", "b.csv", "c.csv"}, 3, QString()}, Case{{"b.csv"}, 1, QStringLiteral("b.csv")}}) {
        bkCommonDialog d;
        d.setProperty("lAllowMultiSelect", true);
        d.addFilter(QStringLiteral("CSV file"), QStringLiteral("*.csv"));
        choose(c.names, true);
        const QString before = QDir::currentPath();
        EXPECT_TRUE(d.showDialog());
        EXPECT_EQ(QDir::currentPath(), before);
        EXPECT_EQ(d.nFileCount(), c.count);
        EXPECT_EQ(d.cFileName(), c.fileName);
        EXPECT_EQ(d.cFilePath(), folder + QLatin1Char('/'));
        QStringList sorted = d.aFileNames();
        sorted.sort();
        EXPECT_EQ(sorted, c.names);
    }
    bkCommonDialog d;
    d.setProperty("cFileName", QStringLiteral("proposed.csv"));
    onDialog([](QFileDialog* dlg) { dlg->reject(); });
    EXPECT_FALSE(d.showDialog());
    EXPECT_EQ(d.nFileCount(), 0);
    EXPECT_TRUE(d.cFilePath().isEmpty());
    EXPECT_TRUE(d.cFileName().isEmpty());
}

TEST_F(FileDialogs, AChoiceThatDoesNotFitTheFileBufferReportsNothing)
{
    bkCommonDialog d;
    d.setProperty("lAllowMultiSelect", true);
    d.setProperty("nMaxFileName", int(folder.size()) + 8);
    choose({"a.csv", "b.csv", "c.csv"});
    EXPECT_FALSE(d.showDialog());
    EXPECT_EQ(d.nFileCount(), 0);
    EXPECT_TRUE(d.cFilePath().isEmpty());
}

TEST_F(FileDialogs, GetfilemultiJoinsTheChosenPathsAndTakesColonSeparatedFilters)
{
    onDialog([this](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Pick files"));
        EXPECT_EQ(d->nameFilters(), (QStringList{"CSV (*.csv)", "Text (*.txt)"}));
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
        d->setDirectory(folder);
        d->selectFile(QStringLiteral("\"a.csv\" \"c.csv\""));
        static_cast<QDialog*>(d)->accept();
    });
    const QStringList paths = bk::ui::getfilemulti(QStringLiteral("CSV:*.csv;Text:*.txt"), QStringLiteral("Pick files")).split(QLatin1Char(','));
    QStringList sorted = paths;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{folder + QStringLiteral("/a.csv"), folder + QStringLiteral("/c.csv")}));

    onDialog([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(bk::ui::getfilemulti(QStringLiteral("CSV:*.csv")), QString());
}

} // namespace
} // namespace commondialogtest
