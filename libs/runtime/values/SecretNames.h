#pragma once

#include <string>
#include <string_view>

namespace bk {

// The one set of redaction rules: dumps, traces, the error log and error
// texts of every library apply them, so a secret hidden in one place is
// hidden in all. It sits below every library so that the database layer
// redacts what the object kit redacts.

// Names of properties, variables and name=value pairs whose values never
// appear in a dump or a log: any name that contains password, pass, pwd,
// secret, token, key, auth, credential, connection, connstr or dsn (case
// ignored).
bool isSecretName(std::string_view name);

// The text with what it carries of secrets replaced by kRedacted, whatever
// the name of the value it came from:
// - the user info of a URL ("scheme://user:pw@host" -> "scheme://********@host");
// - the credentials after "Bearer" and after "Basic" (the latter only when
//   they decode to "user:password", so that plain prose is left alone);
// - the value of every name=value pair whose name isSecretName: up to the
//   next ";", "&" or white space, or a whole {braced}, 'quoted' or "quoted"
//   value, escaped (\' or doubled) quotes and braces inside it included;
// - the same for "name: value" and "name:value" (headers such as
//   X-Auth-Token, JSON members, "Password:x"), the value ending also at
//   ",", "}", "]", "<", ">" or a quote;
// - the content of an element named so (<Password>x</Password>).
// Applying it twice changes nothing more.
std::string redactSecrets(std::string_view text);
// The same for a text type of a library above (QString), through its UTF-8.
template <typename Text>
    requires requires(const Text& t) {
        t.toStdString();
        Text::fromStdString(std::string());
    }
Text redactSecrets(const Text& text)
{
    return Text::fromStdString(redactSecrets(std::string_view(text.toStdString())));
}

inline constexpr const char* kRedacted = "********";

} // namespace bk
