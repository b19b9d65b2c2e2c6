/*
 * Keeps three option sets, one per transfer fee level, present on the store and hands their ids to
 * the web engine. getFFLOptionSets walks the levels, calls createFFLOptionSet for a name the store
 * lacks, then finds the pick-up option and its dealer value and corrects the fee shown in it. The
 * three helper objects are reused across levels and each stands on one record at a time, so ids
 * are read from them right after the look-up or save that set them.
 */
#include "bcFFLOptions.h"

#include "QObjectAdapter.h"
#include "WebApiHost.h"
#include "bcCatalogKit.h"
#include "bcOption.h"
#include "bcOptionValue.h"
#include "bcOptionset.h"

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::WebApiHost;

namespace {

const QString kShipToDealer = QStringLiteral("Ship to my local FFL dealer");

// The names are the only link between a level and its store records: level 2 gives "FFL2", and its
// options are "FFL2 Pick Up" and "FFL2 Information". Changing this text makes the look-ups miss
// the existing sets.
QString levelName(int level) { return QStringLiteral("FFL") + QString::number(level); }

// A fee of 25 gives " (+25.0000)", with the leading blank that separates it from the dealer text.
QString feeSuffix(double fee) { return QStringLiteral(" (+") + bcFFLOptions::feeText(fee) + QLatin1Char(')'); }

void setEngine(QObject* engine, const char* name, int level, qlonglong id)
{
    // Writes a numbered property such as nFFLFKOption2; without an engine the store work still
    // runs and the ids are simply not handed on.
    if (engine) QObjectAdapter::writeProperty(engine, name + std::to_string(level), QVariant(id));
}

} // namespace

bcFFLOptions::bcFFLOptions(QObject* parent) : bkSession(parent) { m_name = QStringLiteral("bcFFLOptions"); }

QString bcFFLOptions::feeText(double fee) { return QString::number(fee, 'f', 4); }

bcOptionset* bcFFLOptions::optionsets()
{
    return qobject_cast<bcOptionset*>(getObjectRef(QStringLiteral("bcOptionSet"), QStringLiteral("oOptionset")));
}

bcOption* bcFFLOptions::options()
{
    return qobject_cast<bcOption*>(getObjectRef(QStringLiteral("bcOption"), QStringLiteral("oOption")));
}

bcOptionValue* bcFFLOptions::optionValues()
{
    return qobject_cast<bcOptionValue*>(getObjectRef(QStringLiteral("bcOptionValue"), QStringLiteral("oOptionValue")));
}

bool bcFFLOptions::getFFLOptionSets(QObject* engine)
{
    return guard("getFFLOptionSets", [&] {
        bcOptionset* sets = optionsets();
        bcOption* option = options();
        bcOptionValue* values = optionValues();
        if (!sets || !option || !values) return false;
        for (int level = 1; level <= 3; ++level) {
            const double fee = WebApiHost::current().nFFLTransferFee(level);
            if (!sets->isNameInStore(levelName(level))) createFFLOptionSet(sets, level);
            // Either branch leaves the set object on the level's set: the name look-up when it
            // exists, the creation when it did not.
            setEngine(engine, "nFFLFKOptionSet", level, sets->m_nWebPK);

            // A pick-up option deleted on the store is not made again: the
            // set stands, and the level goes without its price rule.
            if (!option->isNameInStore(levelName(level) + QStringLiteral(" Pick Up"))) continue;
            // The name look-up above moved the option object to the pick-up option, so this is
            // right even after createFFLOptionSet, which finishes with the information option.
            setEngine(engine, "nFFLFKOption", level, option->m_nWebPK);

            values->m_nWebFKOption = option->m_nWebPK;
            values->query();
            bool found = false;
            if (values->isOpen()) {
                values->goTop();
                // found is assigned inside the condition, so the loop stops before skip and the
                // object stays on the matching row for the label test and the edits below. Only
                // the start of the text is compared, ignoring case, because the fee behind it may
                // have changed.
                while (!values->eof() && !(found = textOf(values->getValue(QStringLiteral("value")))
                                                        .toUpper()
                                                        .startsWith(kShipToDealer.toUpper())))
                    values->skip(1);
            }
            if (!found) return false;
            // The whole suffix is compared: a fee of 5 must not pass as
            // part of "(+25.0000)".
            if (!textOf(values->getValue(QStringLiteral("label"))).contains(feeSuffix(fee).trimmed())) {
                // When the fee drops from 25 to 5, a label with "(+25.0000)" does not contain
                // "(+5.0000)" and both fields become "Ship to my local FFL dealer (+5.0000)". The
                // constant text stays in front, so the next search by prefix still finds the row.
                const std::string text = (kShipToDealer + feeSuffix(fee)).toStdString();
                values->replace(QStringLiteral("label"), Value(text));
                values->replace(QStringLiteral("value"), Value(text));
                values->save();
            }
            setEngine(engine, "nFFLFKValue", level, values->m_nWebPK);
        }
        return true;
    });
}

QObject* bcFFLOptions::createFFLOptionSet(QObject* given, int level)
{
    return guard("createFFLOptionSet", [&]() -> QObject* {
        auto* sets = qobject_cast<bcOptionset*>(given);
        bcOption* option = options();
        bcOptionValue* values = optionValues();
        if (!sets || !option || !values) return given;
        const QString name = levelName(level);
        const double fee = WebApiHost::current().nFFLTransferFee(level);

        // The set is saved before anything is linked, because linkOption below works on the set
        // this object holds.
        sets->new_();
        sets->replace(QStringLiteral("name"), Value(name.toStdString()));
        sets->save();

        const auto makeOption = [&](const QString& optionName, const char* displayName, const char* type) {
            option->new_();
            option->replace(QStringLiteral("name"), Value(optionName.toStdString()));
            option->replace(QStringLiteral("display_name"), Value(std::string(displayName)));
            option->replace(QStringLiteral("type"), Value(std::string(type)));
            option->save();
            // The id is returned by value, since the next call moves the same option object to
            // another record.
            return option->m_nWebPK;
        };

        const qlonglong pickUp = makeOption(name + QStringLiteral(" Pick Up"), "Pick Up Options", "RB");
        // The new values belong to the option named here, so it has to be set before the loop
        // saves them.
        values->m_nWebFKOption = pickUp;
        const QString choices[] = {
            QStringLiteral("Pick up at ") + WebApiHost::current().cCompanyName() + QStringLiteral(" (FREE)"),
            kShipToDealer + (fee > 0 ? feeSuffix(fee) : QString())};
        for (int i = 0; i < 2; ++i) {
            values->new_();
            values->replace(QStringLiteral("label"), Value(choices[i].toStdString()));
            values->replace(QStringLiteral("value"), Value(choices[i].toStdString()));
            values->replace(QStringLiteral("sortOrder"), Value(int64_t(i + 1)));
            values->save();
        }
        sets->linkOption(pickUp, QStringLiteral("Pick Up Options"), false);

        const qlonglong information = makeOption(name + QStringLiteral(" Information"), "Selected FFL", "MT");
        sets->linkOption(information, QStringLiteral("FFL"), true);
        return sets;
    });
}
