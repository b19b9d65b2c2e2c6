#include "bkSpellCheckButton.h"

#include "AppServices.h"
#include "SpellDocumentApp.h"
#include "bkEditBox.h"

#include <QDir>
#include <QFile>

bkSpellCheckButton::bkSpellCheckButton(QWidget* parent) : bkEditorButton(parent)
{
    setText(QStringLiteral("\u2713"));
    setToolTip(QString());
}

bkSpellCheckButton::~bkSpellCheckButton()
{
    if (m_oWord) m_oWord->quit();
}

bool bkSpellCheckButton::init(const QVariantList& values)
{
    setEnabled(findWord());
    return bkEditorButton::init(values);
}

bool bkSpellCheckButton::findWord() const
{
    auto app = SpellDocumentApp::make();
    return app && app->available();
}

QString bkSpellCheckButton::documentPath()
{
    const QString folder = qEnvironmentVariable("TEMP", QDir::tempPath());
    return QDir(folder).filePath(QStringLiteral("Wexmora Spell Check.doc"));
}

QString bkSpellCheckButton::checkSpelling(const QString& text)
{
    return guard("checkSpelling", [&] {
        if (!m_oWord) {
            auto* services = bk::AppServices::installed();
            if (services) services->postMessage(QStringLiteral("Starting the spell checker..."), true);
            m_oWord = SpellDocumentApp::make();
            if (services) services->clearMessage();
        }
        const QString path = documentPath();
        m_oWord->newDocument();
        m_oWord->saveAs(path);
        m_oWord->setContent(text);
        QString result = text;
        if (m_oWord->spellingErrorCount() > 0) {
            m_oWord->setVisible(true);
            m_oWord->checkSpelling();
            result = m_oWord->content();
            m_oWord->setVisible(false);
        }
        m_oWord->closeDocument();
        QFile::remove(path);
        m_cCheckedText = result;
        return result;
    });
}

void bkSpellCheckButton::onClick()
{
    bkEditBox* box = editBox();
    box->setValue(checkSpelling(box->value()));
    box->select(0, 0);
    box->setFocus();
    refresh();
}

void bkSpellCheckButton::refresh()
{
    bkEditorButton::refresh();
    const bool checked = m_oEditBox && m_oEditBox->value() == m_cCheckedText;
    setStyleSheet(flatStyle() + (checked ? QStringLiteral("QPushButton { color: rgb(0,255,0); }")
                                         : QStringLiteral("QPushButton { color: black; }")));
}
