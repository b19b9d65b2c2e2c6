/*
 * Points the rows of a status panel at fields of one table by setting properties by name, then has
 * the panel bind them.
 */
#include "bkwStatusBinding.h"

#include "CatalogSettings.h"

#include <QVariant>
#include <QWidget>

#include <utility>

namespace bk::forms {

void bindStatusPanel(QWidget* status, const QString& alias, const char* numberKeyField)
{
    if (!status) return;
    // Blanks and case are ignored, so " c " also selects text keys.
    const bool textKeys =
        bk::catalog::settingText("oWebApp", "cWebPKType").trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    const std::pair<const char*, const char*> sources[] = {
        {"cFirstSaveControlSoruce", "firstSave"}, {"cFirstSyncControlSource", "firstSync"},
        {"cLastSaveControlSource", "lastSave"},   {"cLastSyncControlSource", "lastSync"},
        {"cLastSyncXMLControlSource", "lastSyncXML"}, {"cPKControlSource", "pk"},
        {"cPOSPKControlSource", "posPK"},         {"cWebPKControlSource", textKeys ? "webPKC" : numberKeyField}};
    // With the alias "x" the last save row gets "x.lastSave".
    for (const auto& [property, source] : sources)
        status->setProperty(property, alias + QLatin1Char('.') + QLatin1String(source));
    // Comes after the loop, so that every source is set when the rows are bound.
    QMetaObject::invokeMethod(status, "bindRows");
    // A text key is as wide as its 36 characters.
    if (textKeys)
        if (auto* web = status->findChild<QWidget*>(QStringLiteral("txtWebID"))) web->setMinimumWidth(260);
}

} // namespace bk::forms
