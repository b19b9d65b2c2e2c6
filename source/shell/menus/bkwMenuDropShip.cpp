#include "bkwMenuDropShip.h"

#include "MenuTasks.h"
#include "QObjectAdapter.h"
#include "bkApplication.h"

using bk::QObjectAdapter;
using bk::shell::MenuEntry;

QList<MenuEntry> bkwMenuDropShip::entries()
{
    QObject* remote = QObjectAdapter::globalObject("oRemoteConfig");
    const auto feed = [remote](const char* name) {
        return remote && QObjectAdapter::readProperty(remote, name).toBool();
    };
    QList<MenuEntry> list;
    if (feed("lFeedACUEnabled"))
        list << opens(QStringLiteral("AcuSport Product Cache"), QLatin1Char('A'), "bkwCacheAcuSportForm");
    if (feed("lFeedSSEnabled"))
        list << opens(QStringLiteral("Sports South Product Cache"), QLatin1Char('p'), "bkwCacheSportsSouthForm");
    list << MenuEntry::separator()
         << MenuEntry{QStringLiteral("Map Categories"), QLatin1Char('M'),
                      [this] {
                          if (QObject* w = mainWindow())
                              if (QObject* pad = QObjectAdapter::readProperty(w, "oMenuDropShip").value<QObject*>())
                                  if (pad->metaObject()->indexOfMethod("mapCategories()") >= 0) {
                                      QMetaObject::invokeMethod(pad, "mapCategories");
                                      return;
                                  }
                          mapCategories();
                      }}
         << MenuEntry::separator()
         << opens(QStringLiteral("Drop Ship Order Console"), QLatin1Char('D'), "bkwDropShipOrderConsoleForm");
    return list;
}

void bkwMenuDropShip::mapCategories()
{
    guard("mapCategories", [] {
        QObject* forms = QObjectAdapter::globalObject("oForms");
        const QString cache = QStringLiteral("bkwCache");
        bool open = false;
        if (forms) QMetaObject::invokeMethod(forms, "isOpen", Q_RETURN_ARG(bool, open), Q_ARG(QString, cache));
        if (open) {
            auto* a = qobject_cast<bkApplication*>(app());
            if (!a || !a->yesNo(QStringLiteral(
                          "To map categories, cache forms must close. Do you wish to close forms and continue?")))
                return;
            QMetaObject::invokeMethod(forms, "closeFormByName", Q_ARG(QString, cache));
        }
        bk::shell::openForm(QStringLiteral("bkwCategoryCacheMapForm"));
    });
}
