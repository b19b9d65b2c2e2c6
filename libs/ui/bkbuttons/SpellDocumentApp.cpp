/*
 * Checks the spelling of one text held in memory, using an enchant dictionary, and lets the user
 * choose corrections in a dialog. The check collects the misspelt words with their suggestions,
 * shows one row for each, and on OK replaces the changed words in the content. The buttons get
 * their checker from a factory that can be exchanged.
 */
#include "SpellDocumentApp.h"

#include <enchant.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

namespace {
SpellDocumentApp::Maker& maker()
{
    // A function-local static is built on first use, so a maker can be set even while other
    // statics are still being initialised.
    static SpellDocumentApp::Maker m;
    return m;
}

const QRegularExpression& wordPattern()
{
    static const QRegularExpression re(QStringLiteral("[\\p{L}']+"));
    return re;
}
} // namespace

void SpellDocumentApp::setMaker(Maker m) { maker() = std::move(m); }

std::unique_ptr<SpellDocumentApp> SpellDocumentApp::make()
{
    // An empty maker selects the enchant checker, so setting an empty one restores the default.
    if (maker()) return maker()();
    return std::make_unique<EnchantSpellDocumentApp>();
}

// Owns the raw enchant pointers. dict stays null when the broker or the dictionary is missing;
// available() reports that, and misspellings() then finds nothing.
struct EnchantSpellDocumentApp::Handles {
    EnchantBroker* broker = nullptr;
    EnchantDict* dict = nullptr;
};

EnchantSpellDocumentApp::EnchantSpellDocumentApp(const QString& language) : m_h(std::make_unique<Handles>())
{
    m_h->broker = enchant_broker_init();
    if (m_h->broker && enchant_broker_dict_exists(m_h->broker, language.toUtf8().constData()))
        m_h->dict = enchant_broker_request_dict(m_h->broker, language.toUtf8().constData());
}

EnchantSpellDocumentApp::~EnchantSpellDocumentApp()
{
    // The dictionary belongs to the broker, so it has to be released first.
    if (m_h->dict) enchant_broker_free_dict(m_h->broker, m_h->dict);
    if (m_h->broker) enchant_broker_free(m_h->broker);
}

bool EnchantSpellDocumentApp::available() const { return m_h->dict != nullptr; }

void EnchantSpellDocumentApp::saveAs(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(m_content.toUtf8());
}

std::vector<EnchantSpellDocumentApp::Misspelling> EnchantSpellDocumentApp::misspellings() const
{
    std::vector<Misspelling> out;
    if (!m_h->dict) return out;
    QSet<QString> seen;
    auto it = wordPattern().globalMatch(m_content);
    while (it.hasNext()) {
        QString w = it.next().captured();
        while (w.startsWith(QLatin1Char('\''))) w.remove(0, 1);
        while (w.endsWith(QLatin1Char('\''))) w.chop(1);
        // An apostrophe inside a word stays, as in "don't", but outer ones are quotation marks and
        // are cut, which may leave nothing. The comparison is case-sensitive, so "Teh" and "teh"
        // are listed separately.
        if (w.isEmpty() || seen.contains(w)) continue;
        const QByteArray utf8 = w.toUtf8();
        // Zero means the word is in the dictionary. The length passed is that of the UTF-8 bytes,
        // not of the QString.
        if (enchant_dict_check(m_h->dict, utf8.constData(), utf8.size()) == 0) continue;
        seen.insert(w);
        Misspelling m{w, {}};
        size_t n = 0;
        if (char** s = enchant_dict_suggest(m_h->dict, utf8.constData(), utf8.size(), &n)) {
            for (size_t i = 0; i < n; ++i) m.suggestions << QString::fromUtf8(s[i]);
            // The list belongs to enchant and is given back through it, after the suggestions have
            // been copied.
            enchant_dict_free_string_list(m_h->dict, s);
        }
        out.push_back(std::move(m));
    }
    return out;
}

void EnchantSpellDocumentApp::replaceWord(const QString& word, const QString& replacement)
{
    // The word is escaped to match literally, and the look-arounds demand that no letter adjoins
    // it, so replacing "cat" leaves "cats" alone.
    const QRegularExpression re(QStringLiteral("(?<![\\p{L}'])") + QRegularExpression::escape(word) +
                                QStringLiteral("(?![\\p{L}'])"));
    m_content.replace(re, replacement);
}

void EnchantSpellDocumentApp::checkSpelling()
{
    // A snapshot: the replacements below change the content but not this list.
    const auto found = misspellings();
    if (found.empty()) return;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Spelling"));
    auto* form = new QFormLayout(&dialog);
    std::vector<QComboBox*> choices;
    for (const Misspelling& m : found) {
        auto* box = new QComboBox(&dialog);
        box->setEditable(true);
        box->addItem(m.word);
        box->addItems(m.suggestions);
        // Item 0 is the word itself and item 1 the first suggestion, which is preselected. OK
        // without any change therefore accepts the first suggestions; choosing item 0 keeps a
        // word.
        if (!m.suggestions.isEmpty()) box->setCurrentIndex(1);
        form->addRow(new QLabel(m.word, &dialog), box);
        choices.push_back(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    // choices was filled in the order of found, so one index serves both. The boxes belong to the
    // dialog, which still exists here.
    for (size_t i = 0; i < found.size(); ++i)
        if (choices[i]->currentText() != found[i].word) replaceWord(found[i].word, choices[i]->currentText());
}
