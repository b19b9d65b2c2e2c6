#pragma once

#include "axisBizObj.h"

#include <string>
#include <utility>
#include <vector>

// The Axis product reader of the back-office engine: the first pull reads
// every web (or active) product, each later one the products changed since
// the previous pull's start less a look-back. Each product's store
// inventory becomes its quantity and price, its attributes up to five
// option values with labels, and its id the back-office key.
class axisProduct : public axisBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cUPC MEMBER m_cUPC)
    Q_PROPERTY(bool lFilterQueries MEMBER m_lFilterQueries)
    Q_PROPERTY(QDateTime tChangedSince MEMBER m_tChangedSince)
    Q_PROPERTY(QDateTime tQueryStart MEMBER m_tQueryStart)

public:
    // Option rows: the attribute's upper-cased name and its order.
    using OptionMap = std::vector<std::pair<std::string, int>>;

    explicit axisProduct(QObject* parent = nullptr);
    ~axisProduct() override;

    // The first block's size from the profile.
    bool init(const QVariantList& values = {}) override;
    void addTags() override;

    void preQueryHook() override;
    void postQueryHook() override;
    nlohmann::ordered_json queryParmObject() override;
    // Prepares one Axis product for the map; every product is kept.
    bool fillHook(const bk::Value& node) override;
    static void addOption(OptionMap& map, const std::string& name, int order);

    QString m_cUPC;
    bool m_lFilterQueries = true;
    QDateTime m_tChangedSince;
    QDateTime m_tQueryStart;

private:
    // The profile's choices, read once per query rather than per product.
    struct Choices {
        QString nameField, linkField, nominate, priceField;
        std::string nameKey, linkKey; // the two field names as member names
        bool byIsWeb = true, byWexmora = false, webPrice = true, wxPrice = false;
        bool properCase = false;
        int store = 1;
    };
    struct Attribute {
        std::string name; // upper case
        std::string value;
    };
    void readChoices();
    class Written;
    void prepareOptions(const bk::RecordPtr& product, Written& written);

    Choices m_choices;
    // Room for a product's attributes and options, kept from one to the next.
    std::vector<Attribute> m_attributes;
    OptionMap m_optionMap;
    bool m_choicesRead = false;
};
