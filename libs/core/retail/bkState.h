#pragma once

#include "Cursor.h"
#include "bkSession.h"

// Two-letter state codes and full names over the shipped table states, which
// is open in the object's own data session under the alias "states". A found
// row stays the cursor's current record.
class bkState : public bkSession {
    Q_OBJECT

public:
    explicit bkState(QObject* parent = nullptr);

    // Opens states; a missing or broken table is a fault at creation.
    void load() override;

    // The code of a full name; a two-character text in upper case; otherwise
    // the argument.
    Q_INVOKABLE QString getStateCode(const QString& nameOrCode);
    // The full name of a code, or the argument.
    Q_INVOKABLE QString getStateFullname(const QString& code);

    bk::CursorPtr cursor() const { return m_states; }

private:
    bk::CursorPtr m_states;
};
