#pragma once

#include <QString>

class QWidget;

namespace bk::forms {

// The status panel's boxes bound to the stamps, keys and sync log of the
// table under alias; the web key is the text key (widened for its 36
// characters) when the store uses text keys, else numberKeyField.
void bindStatusPanel(QWidget* status, const QString& alias, const char* numberKeyField);

} // namespace bk::forms
