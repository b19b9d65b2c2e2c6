#include "bkwEditPageParts.h"

#include "CatalogSettings.h"
#include "EditorKit.h"
#include "bkCheckBox.h"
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

bkCheckBox* supplierStockBox(QWidget* parent, const QString& source)
{
    auto* box = boundControl<bkCheckBox>(parent, "chkIgnoreBOQty", source);
    box->setText(QStringLiteral("Sell from supplier stock"));
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setVisible(bk::catalog::settingFlag("oApp", "lShowIgnoreBOQty"));
    return box;
}

} // namespace bk::forms
