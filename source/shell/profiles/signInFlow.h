#pragma once

// What the profiles that sign in through the browser (QuickBooks Online,
// Shopify) share: the listener's settings, the wait for the flow and the
// copy of the token response in the log folder.

#include "ProfileSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class bkOAuth2;

namespace bk::shell {

// Not stored: the redirect listener's port (nOAuthListenPort, 3017) and how
// long the browser is waited for (nOAuthWaitLimit, 90000 ms).
Settings signInSettings();

// The OAuth2 client of the factory key "chilkatOAuth2"; null when the
// factory makes none of that class.
std::unique_ptr<bkOAuth2> makeOAuthObject();

// Looks at the flow every 100 ms until it has ended (state 3 or higher) or
// limitMs have passed, keeping the windows and timers going; its state.
int awaitSignIn(bkOAuth2& flow, int limitMs);

// The log folder: cXMLPath of the application object, else the "log"
// folder of the application home.
QString logFolder();

// Writes the token response, indented, into the log folder with the values
// of the named members blanked out. A response that is not a JSON object is
// not written: it could hold a token where no name says so.
void writeBlankedResponse(const QString& response, const QStringList& blanked, const QString& fileName);

// Now, or the clock a test sets (a null function: the system clock).
QDateTime signInNow();
void setSignInClock(std::function<QDateTime()> clock);

} // namespace bk::shell
