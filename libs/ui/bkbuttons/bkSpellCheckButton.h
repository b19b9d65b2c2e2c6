#pragma once

#include "bkEditorButton.h"

#include <memory>

class SpellDocumentApp;

// Checks the spelling of its edit box's text through the spell-checking
// word processor; enabled only when a dictionary is available. The caption
// is green while the box holds exactly the text last checked.
class bkSpellCheckButton : public bkEditorButton {
    Q_OBJECT
    Q_PROPERTY(QString cCheckedText MEMBER m_cCheckedText)
public:
    explicit bkSpellCheckButton(QWidget* parent = nullptr);
    ~bkSpellCheckButton() override;
    bool init(const QVariantList& values = {}) override;

    void onClick() override;
    void refresh() override;
    Q_INVOKABLE QString checkSpelling(const QString& text);
    Q_INVOKABLE bool findWord() const;
    SpellDocumentApp* oWord() const { return m_oWord.get(); }
    // "Wexmora Spell Check.doc" in the folder of TEMP.
    static QString documentPath();

private:
    QString m_cCheckedText;
    std::unique_ptr<SpellDocumentApp> m_oWord;
};
