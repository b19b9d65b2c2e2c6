#pragma once

#include "bkwCursorAdapter.h"

// How often the user was asked whether to make a family for a back-office
// name, so that a name the user keeps declining is no longer asked about.
class bkwFamiliesPromptedCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(int nMaxPrompts MEMBER m_nMaxPrompts)

public:
    explicit bkwFamiliesPromptedCursorAdapter(QObject* parent = nullptr);

    // True once the name was asked about nMaxPrompts times; otherwise the
    // question the caller is about to ask is counted and the answer is false.
    Q_INVOKABLE bool isPrompted(const QString& name);
    // Marks every row deleted; the caller stores them.
    Q_INVOKABLE void clearHistory();

protected:
    void addTags() override;

private:
    int m_nMaxPrompts = 3;
};
