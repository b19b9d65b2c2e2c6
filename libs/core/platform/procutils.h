#pragma once

#include "Value.h"

#include <QString>
#include <QStringList>

#include <functional>

// Process, file and folder functions that every layer calls by name.
// Other programs are always started as a program and a list of arguments:
// no text is ever handed to a shell, so a file name or a value can never
// become a second command.
namespace bk {

// "_" followed by nine upper-case letters or digits made from the clock;
// different on every call within a run.
QString uniqueToken();

// Quotes in either name are dropped (callers pass quoted paths). With
// doNotOverwrite an existing destination makes the copy fail. The copy is
// written beside the destination and renamed over it, so a failed copy never
// leaves a half-written or a lost destination. Either way the data is on the
// disk before the call returns.
// fromScratch: the source is the caller's own scratch file, deleted once
// copied and never written again. Where the disk allows, the destination is
// then a second name for the source's data instead of a copy of it (made at
// the destination itself when it may not be overwritten).
bool apicopyfile(const QString& source, const QString& destination, bool doNotOverwrite,
                 bool fromScratch = false);

// Starts forcing the file's data to the disk on a worker thread and returns
// at once; nothing waits for it. A copy from the file as a scratch file
// (apicopyfile, fromScratch) then waits for this sync instead of making its
// own, as long as the file was not changed since. A file that cannot be
// opened is passed over.
void syncInBackground(const QString& file);
// Returns once every sync started by syncInBackground so far has ended.
void waitForBackgroundSyncs();
// The call that forces an open file's data to the disk, 0 when it did
// (fdatasync unless set); tests count or hold it. An empty one restores it.
using DataSync = std::function<int(int fd)>;
void setDataSync(DataSync sync);

// Window modes are accepted for the callers' sake; on this platform a
// started program has no window to show. cancelRequested is asked between
// the 500 ms slices of the wait (the Escape key of an interactive run).
// 1: the process ran and ended; 0: it could not be started; -1: the wait
// was given up and the process runs on.
int cmdlineexec(const QString& program, const QStringList& arguments = {},
                const QString& startFolder = {}, const QString& windowMode = {},
                const std::function<bool()>& cancelRequested = {});

// Runs the program hidden and waits until it ends; the caller checks the
// program's output files.
void runquiet(const QString& program, const QStringList& arguments = {});

// The desktop's opener for documents and addresses ("xdg-open" unless set).
void setShellOpener(const QString& program);
QString shellOpener();
// An executable file is started with the parameters (split by the usual
// quoting rules, never by a shell); anything else goes to the opener. The
// program is not waited for.
void shellexec(const QString& file, const QString& parameters = {}, const QString& action = {},
               bool noShow = false);

// The root of the folders shared by every user ("COMMONAPPDATA",
// "COMMONDOCUMENTS", "PROGRAMFILESCOMMON"): "/var/lib/wexmora" unless set.
void setCommonFoldersRoot(const QString& root);
QString commonFoldersRoot();
// A folder name (any case) or its Windows identifier. A value that is neither
// a number nor a known name raises error 11; an identifier without a folder
// here gives an empty text.
QString specialfolders(const Value& folder);

// The temporary folder, a unique token and ".tmp". No file is created.
QString tmpfile();

// Processes of the current user whose program file name equals the name;
// with terminate they are asked to end (processes that are gone or refuse
// are passed over).
bool isexerunning(const QString& processName, bool terminate = false);

bool isexcelinstalled();

} // namespace bk
