#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The word processor the spell-check button drives: one document at a time,
// saved under a name, its content, its count of spelling errors and an
// interactive check that returns when the user closes it.
class SpellDocumentApp {
public:
    virtual ~SpellDocumentApp() = default;
    // A dictionary is available to check with.
    virtual bool available() const = 0;
    virtual void newDocument() = 0;
    virtual void saveAs(const QString& path) = 0;
    virtual QString content() const = 0;
    virtual void setContent(const QString& text) = 0;
    virtual int spellingErrorCount() const = 0;
    virtual void checkSpelling() = 0;
    virtual void setVisible(bool visible) = 0;
    // Marked as saved and closed without a question.
    virtual void closeDocument() = 0;
    virtual void quit() = 0;

    using Maker = std::function<std::unique_ptr<SpellDocumentApp>()>;
    // The checker the buttons make; the default works with the installed
    // en-US dictionary. Tests put a stand-in here.
    static void setMaker(Maker maker);
    static std::unique_ptr<SpellDocumentApp> make();
};

// The installed dictionary through enchant; the interactive check is a
// dialog listing each misspelling with its suggestions.
class EnchantSpellDocumentApp : public SpellDocumentApp {
public:
    struct Misspelling {
        QString word;
        QStringList suggestions;
    };

    explicit EnchantSpellDocumentApp(const QString& language = QStringLiteral("en_US"));
    ~EnchantSpellDocumentApp() override;

    bool available() const override;
    void newDocument() override { m_content.clear(); }
    void saveAs(const QString& path) override;
    QString content() const override { return m_content; }
    void setContent(const QString& text) override { m_content = text; }
    int spellingErrorCount() const override { return int(misspellings().size()); }
    void checkSpelling() override;
    void setVisible(bool visible) override { m_visible = visible; }
    void closeDocument() override { m_content.clear(); }
    void quit() override {}

    // Each misspelt word of the content once, in order of appearance.
    std::vector<Misspelling> misspellings() const;
    // Replaces every whole-word occurrence.
    void replaceWord(const QString& word, const QString& replacement);

private:
    struct Handles;
    std::unique_ptr<Handles> m_h;
    QString m_content;
    bool m_visible = false;
};
