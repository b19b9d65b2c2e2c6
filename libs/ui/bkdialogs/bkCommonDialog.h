#pragma once

#include "bkCustom.h"

#include <QPair>
#include <QStringList>
#include <QVector>


// The open or save file dialog: its settings and results as properties.
// The dialog is Qt's own (not the desktop's), so it behaves the same
// everywhere; the request that describes it keeps the filter list, the flag
// values of the options and the buffer sizes the results must fit in.
class bkCommonDialog : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QString cTitleBarText MEMBER m_cTitleBarText)
    Q_PROPERTY(bool lSaveDialog MEMBER m_lSaveDialog)
    Q_PROPERTY(bool lAllowMultiSelect MEMBER m_lAllowMultiSelect)
    Q_PROPERTY(QString cInitialDirectory MEMBER m_cInitialDirectory)
    Q_PROPERTY(QString cDefaultExtension MEMBER m_cDefaultExtension)
    Q_PROPERTY(QString cFileName MEMBER m_cFileName)
    Q_PROPERTY(QString cFilePath READ cFilePath)
    Q_PROPERTY(QStringList aFileNames READ aFileNames)
    Q_PROPERTY(int nFileCount READ nFileCount)
    Q_PROPERTY(QString cFileTitle READ cFileTitle)
    Q_PROPERTY(QString cCustomFilter READ cCustomFilter)
    Q_PROPERTY(int nFilterIndex MEMBER m_nFilterIndex)
    Q_PROPERTY(bool lNewExplorer MEMBER m_lNewExplorer)
    Q_PROPERTY(bool lHideReadOnly MEMBER m_lHideReadOnly)
    Q_PROPERTY(bool lFileMustExist MEMBER m_lFileMustExist)
    Q_PROPERTY(bool lNoNetworkButton MEMBER m_lNoNetworkButton)
    Q_PROPERTY(bool lNoChangeDir MEMBER m_lNoChangeDir)
    Q_PROPERTY(bool lNoValidate MEMBER m_lNoValidate)
    Q_PROPERTY(bool lNoPlacesBar MEMBER m_lNoPlacesBar)
    Q_PROPERTY(int nMaxCustomFilter MEMBER m_nMaxCustomFilter)
    Q_PROPERTY(int nMaxFileName MEMBER m_nMaxFileName)
    Q_PROPERTY(int nMaxFileTitle MEMBER m_nMaxFileTitle)

public:
    // Flag values of the options, as the request carries them.
    enum Flag {
        kExplorer = 524288,
        kHideReadOnly = 4,
        kFileMustExist = 4096,
        kNoNetworkButton = 131072,
        kNoChangeDir = 8,
        kNoValidate = 256,
        kAllowMultiSelect = 512,
    };
    enum ExFlag { kNoPlacesBar = 1 };

    // What the dialog is asked: the settings at the moment it opens.
    struct Request {
        QString title;
        bool saveDialog = false;
        QVector<QPair<QString, QString>> filters;
        int filterIndex = 0;
        QString fileName; // at most nMaxFileName - 1 characters
        QString initialDirectory; // at most 259 characters
        QString defaultExtension;
        int flags = 0;
        int exFlags = 0;
        int maxFileName = 0;
        int maxFileTitle = 0;
        int maxCustomFilter = 0;
    };

    explicit bkCommonDialog(QObject* parent = nullptr);

    // Appends the pair, then selects the second entry of the list. The
    // pattern may hold several patterns separated by ";".
    Q_INVOKABLE void addFilter(const QString& description, const QString& pattern);
    // Shows the dialog and leaves the results in the properties; the folder
    // current before is current again afterwards. True when files were chosen.
    Q_INVOKABLE bool showDialog();

    Request buildRequest() const;
    int setFlags(int flags = 0) const;
    // Fills the results from the chosen files (full paths, one folder);
    // false, with nothing reported, when they do not fit the file buffer.
    bool getReturnValues(const QStringList& chosen, int filterIndex);

    const QVector<QPair<QString, QString>>& aFilterList() const { return m_aFilterList; }
    QString cFilePath() const { return m_cFilePath; }
    QStringList aFileNames() const { return m_aFileNames; }
    int nFileCount() const { return m_nFileCount; }
    QString cFileName() const { return m_cFileName; }
    QString cFileTitle() const { return m_cFileTitle; }
    QString cCustomFilter() const { return m_cCustomFilter; }
    int nFilterIndex() const { return m_nFilterIndex; }

private:
    void clearResults();

    QString m_cTitleBarText;
    bool m_lSaveDialog = false;
    bool m_lAllowMultiSelect = false;
    QString m_cInitialDirectory;
    QString m_cDefaultExtension;
    QString m_cFileName;
    QString m_cFilePath;
    QStringList m_aFileNames;
    int m_nFileCount = 0;
    QString m_cFileTitle;
    QString m_cCustomFilter;
    int m_nFilterIndex = 1;
    bool m_lNewExplorer = true;
    bool m_lHideReadOnly = true;
    bool m_lFileMustExist = false;
    bool m_lNoNetworkButton = false;
    bool m_lNoChangeDir = false;
    bool m_lNoValidate = false;
    bool m_lNoPlacesBar = false;
    int m_nMaxCustomFilter = 1024;
    int m_nMaxFileName = 1024;
    int m_nMaxFileTitle = 300;
    // The class's own first entry: the second is the caller's first filter.
    QVector<QPair<QString, QString>> m_aFilterList{{QStringLiteral("All files"), QStringLiteral("*.*")}};
};

namespace bk::ui {
// One file chosen with its folder, or empty. extensions: "csv,txt" (a
// filter per piece) or "description|patterns" pieces.
QString getfile2(const QString& extensions, const QString& title = {}, bool saveDialog = false);
// The filters getfile2 adds for the extensions text, in order.
QVector<QPair<QString, QString>> getfile2Filters(const QString& extensions);
} // namespace bk::ui
