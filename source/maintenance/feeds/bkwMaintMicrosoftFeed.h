#pragma once

#include "bkwMaintGoogleFeed.h"

// The Microsoft Shopping feed: the Google feed's selection and rules, with
// the Microsoft storefront override and the Bing category (completed from
// the category tree as the Google category is), written as tab-separated
// UTF-8 text under a header line of Microsoft's attribute names and
// uploaded with the Microsoft SFTP settings.
class bkwMaintMicrosoftFeed : public bkwMaintGoogleFeed {
    Q_OBJECT

public:
    explicit bkwMaintMicrosoftFeed(QObject* parent = nullptr);

    // The header and one line per remaining row.
    QByteArray buildText();
    // Writes the text to the feed file, reads it back and answers whether it
    // holds every item.
    bool saveTextFile(const QByteArray& text);

    // A cell that never breaks its line: tabs and line breaks made blanks.
    static QString cell(const QString& text);
    // The description as plain text: markup and entities gone.
    static QString plainText(const QString& html);

protected:
    QString feedName() const override { return QStringLiteral("Microsoft"); }
    const char* settingPrefix() const override { return "Microsoft"; }
    QString caption() const override { return QStringLiteral("Refresh Microsoft Shopping Feed"); }
    bool buildAndSave() override;
};
