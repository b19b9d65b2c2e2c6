#pragma once

#include "bkOptionsJSON.h"

#include <QDateTime>
#include <QStringList>

// The JSON options of the application object: both files are named
// "Wexmora.json", the shared one in the global path, the per-user one in the
// application home. A missing file leaves the owner's values as they are and
// is written from them.
//
// The connection string of the server database is stored enciphered; a plain
// value written by hand or by an older program still reads, and is
// enciphered at the next save. The run stamps (tLast...) of the shared file
// never move backwards: just before the file is written it is read again and
// a later stamp found there is kept, so a workstation with stale values
// cannot rewind another's last sync.
class wxOptionsWexmora : public bkOptionsJSON {
    Q_OBJECT
public:
    explicit wxOptionsWexmora(QObject* parent = nullptr);

    void registerOptions() override;
    bool load(const QString& scope = {});
    bool save(const QString& scope = {});

    // The shared options whose values are run stamps.
    static QStringList stampNames();

private:
    void nameFiles();
    bool takesScope(const QString& scope, const char* which) const;
};
