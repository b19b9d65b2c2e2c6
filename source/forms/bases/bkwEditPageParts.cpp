#include "bkwEditPageParts.h"

#include "EditorKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkwEditor.h"

namespace bk::forms {

bkwEditor* richTextEditor(bk::DataSession& session, QWidget* parent, const QString& source, bool noTemplates)
{
    QObject* app = bk::QObjectAdapter::globalObject("oApp");
    QString variant = app ? bk::QObjectAdapter::readProperty(app, "cRichTextControl").toString().trimmed() : QString();
    if (variant.isEmpty()) variant = QStringLiteral("XStandard");
    QObject* made = bk::editors::makeInSession(nullptr, session, QStringLiteral("bkwEditor") + variant,
                                               noTemplates ? QVariantList{true} : QVariantList{});
    auto* editor = qobject_cast<bkwEditor*>(made);
    if (!editor) {
        bk::MemberKit::release(made);
        return nullptr;
    }
    editor->setParent(parent);
    editor->setObjectName(QStringLiteral("oEditor"));
    editor->setControlSource(source);
    editor->show();
    return editor;
}

} // namespace bk::forms
