/*
 * Declares the catalog database as data: tables with their fields, the tags on them, and the rows
 * a new database starts with. Groups of related tables come from separate functions, which use
 * declare to parse field lists and on or caseBlind to make tags. CatalogSchema::declaration joins
 * the groups, adds the version and the seed rows, and returns the whole by value.
 * CatalogSchema::table looks tables up in one copy of that result kept for the life of the
 * program, while the audit table is declared apart and is not found there.
 */
#include "CatalogSchema.h"

#include "Names.h"

#include <initializer_list>
#include <tuple>
#include <utility>

namespace bk::catalog {

namespace {

// The sync columns as each table lists them.
constexpr const char* kStamps = "firstSave T,lastSave T,firstSync T,lastSync T,lastSyncXML M";

// A tag on one column; the column name is quoted, as several are reserved
// words of one server or another. Tags on upper-cased or otherwise computed
// keys are the table classes' own, built on their cursors.
TagDef on(const char* tag, const char* column) { return TagDef{tag, "\"" + lower(column) + "\""}; }

// The same in the native file's case-blind order (SQLite's NOCASE), which
// the servers' indexes leave to the column's own collation.
TagDef caseBlind(const char* tag, const char* column)
{
    // Starts from the plain tag and adds the collation behind the quoted name, so sku becomes
    // "sku" COLLATE NOCASE. NOCASE folds just the 26 ASCII letters; accented letters still differ
    // by case.
    TagDef t = on(tag, column);
    t.expr += " COLLATE NOCASE";
    return t;
}

// Builds one table from one or more field lists, taken in the order given. Inside a list the
// string pieces are joined by the compiler, so each piece but the last must end in a comma:
// "active L" followed directly by "city C(50)" would read as "active Lcity C(50)". The pk column
// that many tags name stands in no list here, so it has to be supplied when the table is built.
TableDef declare(const char* name, std::initializer_list<const char*> fieldLists, std::vector<TagDef> tags)
{
    TableDef t{name, {}, std::move(tags)};
    for (const char* list : fieldLists) {
        // Each list is parsed by itself and must be complete, with no field split across two
        // lists. Types such as N(5,2) hold a comma of their own, so a list cannot be taken apart
        // by splitting at commas.
        const Schema parsed = Schema::parse(list);
        // Appending keeps the declared column order and does not look for repeats, so a field name
        // belongs in just one of a table's lists. This matters with kStamps, which brings five
        // names with it.
        t.fields.insert(t.fields.end(), parsed.fields().begin(), parsed.fields().end());
    }
    return t;
}

// Tag names in this schema have at most ten characters, so longer column names are shortened:
// fkCacheProduct gets the tag fkCProduct. control and fieldDefault have no tags. control receives
// its first rows from the seeds in declaration(), which fill class, classLib and rowSource by
// name, so those three columns cannot be renamed here alone.
std::vector<TableDef> referenceAndLogTables()
{
    return {
        declare("benchmark",
              {"name C(100),startTime T,stopTime T,elapsed C(12),computerName C(35),userName C(20),sessionID C(10),"
               "version C(8),callStack M"},
              {on("UserName", "userName"), on("SessionID", "sessionID"),
               on("Version", "version"), on("Elapsed", "elapsed"), on("StartTime", "startTime")}),
        declare("cacheLink",
              {"fkCacheProduct I,fkProduct I,lastSave T,cents N(2,0),cost Y,MAPPrice Y,margin N(5,2),price Y,"
               "roundUp L,useMAPIfLower L"},
              {on("pk", "pk"), on("fkCProduct", "fkCacheProduct"), on("fkProduct", "fkProduct")}),
        declare("PRICELIST", {"webPK I", kStamps, "name C(100),shortName C(15)"},
              {on("pk", "pk"), on("webPK", "webPK")}),
        declare("PRICELISTPRICE", {"fkProduct I,fkPriceList I,webPK I", kStamps, "price Y,webFKPriceList I,webFKProduct I"},
              {on("pk", "pk"), on("webPK", "webPK"), on("fkProduct", "fkProduct"), on("fkPL", "fkPriceList")}),
        declare("salesrep", {"posPK C(38),webPK I", kStamps, "active L,repCode C(10),name C(100),phone C(14),email C(50)"},
              {on("pk", "pk"), on("posPK", "posPK")}),
        declare("status", {"webPK I", kStamps, "name C(100),fullName C(240)"},
              {on("pk", "pk"), on("webPK", "webPK")}),
        declare("control", {"class C(50),classLib C(50),rowSource M"}, {}),
        declare("fieldDefault", {"table C(40),field C(40),value C(240)"}, {}),
        declare("systemlog",
              {"timestamp T,version C(10),sessionID C(10),workstation C(30),userName C(30),message C(100)"},
              {on("pk", "pk"), on("SessionID", "sessionID"), on("Timestamp", "timestamp")}),
    };
}

// Both tables spell out their stamps because they have no firstSync; putting kStamps in their
// place would add that column. CUSTOMER comes as two lists, which declare joins into one run of
// fields.
std::vector<TableDef> customerTables()
{
    return {
        declare("CUSTOMER",
              {"fkSalesRep I,webPK I,webFKCustomerGroup I,firstSave T,lastSave T,lastSync T,lastSyncXML M,posPK C(38),"
               "active L,city C(50),company C(50),country C(20),county C(25),creditCard C(16),creditCardCode C(1),"
               "creditCardExpiration C(20),creditCardHolderName C(40),creditCardNumber C(50),customerGroup C(50),"
               "customerNumber C(20),customerSince T,defaultTaxCode C(50)",
               "departmentEmail C(50),departmentNumber C(20),district C(20),email C(50),email2 C(50),firstName C(50),"
               "fullName C(100),fullNameReversed C(100),lastName C(50),mailNumber C(20),postalCode C(20),"
               "priceList C(50),state C(20),street C(50),street2 C(50),phone C(30)"},
              {on("PK", "pk"), on("fkSalesRep", "fkSalesRep"), on("posPK", "posPK"), on("webPK", "webPK")}),
        declare("coupon",
              {"webPK I,firstSave T,lastSave T,lastSync T,lastSyncXML M,name C(150),type C(19),amount N(12,2),"
               "minPurchase N(12,2),expires D,enabled L,code C(30),numUses I,maxUses I,maxUsesPerCustomer I,"
               "startDate D,appliesTo M,restrictedTo M,shippingMethods M"},
              {on("PK", "pk"), on("webPK", "webPK"), on("type", "type"),
               on("expires", "expires"), on("startDate", "startDate")}),
    };
}

// The product's own first group of fields, then the ones known by use.
TableDef productTable()
{
    // The linker views select productNumber, attributeID, posPK, sku, upc, name and lastSave from
    // this table by name, and their conditions also read fkFamily, so renaming one of these breaks
    // them. Quantity has stamps of its own, lastQtySave, lastQtySync and lastQtySyncXML, beside
    // the general ones. The general stamps are written out instead of using kStamps because
    // lastSyncError sits among them and the field order would change.
    return declare(
        "product",
        {"fkCacheProduct I,fkCollectionProduct I,fkCollectionType I,fkFamily I,fkFeed I,fkGroup I,fkFFLFee I,fkOEM I,"
         "fkStatus I,productNumber I,webPKC C(36),firstSave T,lastSave T,firstSync T,lastSync T,lastSyncError L,"
         "lastSyncXML M,lastQtySave T,lastQtySync T,lastQtySyncXML M,posPK C(38),familyProductNumber I,attributeID I,"
         "webVariantPKC C(36),sku C(80),name C(240),backOfficeName C(240),active L,purge L,purgeDate D,doNotPurge L,"
         "alwaysSyncAsProduct L,ASIN C(20),attribute1Label C(50),attributeText1 C(135),attributeText2 C(135),"
         "attributeText3 C(135),upc C(20),quantity I,oem C(50),isDropShip L,dropShip L,categoryCount I,imageCount I,"
         "descriptionEmpty L",
         "basePrice Y,salePrice Y,saleStartDate D,saleEndDate D,ignoreSaleDates L,saleAllowBOChange L,saleSync T,"
         "retailPrice Y,cost Y,inventoryThresholdType C(10),inventoryThreshold I,inventoryThresholdPercentage N(6,2),"
         "doNotHideZeroQty L,ignoreBOQty L,orderQtyMin I,orderQtyMax I,description M,warranty M,brief C(254),"
         "keywords M,pageTitle C(240),naturalSearchDescription C(254),naturalSearchKeywords C(254),url C(254),"
         "sortOrder I,featured L,templateName C(100),availability C(10),availabilityDescription C(100),"
         "availabilityDescByDate L,availabilityDescStartDate D,availabilityDescExpireDate D,preorderReleaseDate D,"
         "preorderMessage C(240),preorderAutoAvailable L,hidePrice L,hidePriceLabel C(100),condition C(11),"
         "type C(10),unitOfMeasure C(20),isbn C(20),mpn C(50),taxable L,taxProviderTaxCode C(50),photoZoom L,"
         "weight N(10,2),width N(10,2),length N(10,2),height N(10,2),containerCode C(10),shippingCost Y,"
         "excludeFromShippingEnabled L,useFamilyShippingMetrics L,shqDimensionalRules C(254),"
         "shqOriginLocations C(254),shqShippingGroups C(254),isMarketplaceEnabled L,isFBA L,marketplace C(50),"
         "marketplacePrice Y,productWeight N(10,2),productWidth N(10,2),productLength N(10,2),"
         "productHeight N(10,2),googleInclude L,googleCategory C(254),googleType C(254),bingCategory C(254),"
         "googleGender C(10),googleAgeGroup C(10),googleShipping Y,googleStock C(12),isFFLShipOnly L,isQBGroup L,"
         "isGlobalCollMember L,useFamilyPrice L,photoImageSource C(200),photoImageName C(254),photoChanged L,"
         "matchByChecked L,impFlag L",
         // Read by the family price and the web push.
         "price Y,basePriceMin Y,basePriceMax Y"},
        {on("pk", "pk"), on("fkFamily", "fkFamily"), on("attrID", "attributeID"), on("upc", "upc"), on("pospk", "posPK"), on("productNo", "productNumber"), on("attrTxt1", "attributeText1"), on("noDescript", "descriptionEmpty"),
         on("imageCount", "imageCount"), on("purge", "purge"), on("lastsave", "lastSave"),
         // In the file's case-blind order, which serves the SKU look-ups; a
         // server orders the column by its own collation.
         caseBlind("sku", "sku")});
}

std::vector<TableDef> categoryTables()
{
    // category2 refers to its parent twice, by the local key fkParent and by the web key
    // webFKParent, whose tag is called webFK. CatLink ties an owner, given by kind and key, to a
    // category. It has no firstSync and CATEGORYCACHEMAP keeps firstSave alone, so kStamps fits
    // just the first table.
    return {
        declare("category2",
              {"fkParent I,fkStatus I,webPK I,webPKC C(36),webFKParent I,webFKParentC C(36),webFKTree I,posPK C(38),"
               "posFKCategory C(30)",
               kStamps,
               "posName C(50),name C(85),fullName C(240),defaultProductSort C(20),defaultLength N(8,2),"
               "defaultWidth N(8,2),defaultHeight N(8,2),defaultWeight N(8,2),description M",
               "googleCategory C(254),bingCategory C(254),googleType C(254),hideOnStoreFront L,isExportable L,"
               "isRestricted L,keywords C(254),photoSource C(200),photo C(200),photoChanged L,priority I,"
               "tagTitle C(240),tagMetaDescription M,tagMetaKeywords C(254),taxProviderTaxCode C(50),"
               "template C(50),url C(254),impFlag L"},
              {on("PK", "pk"), on("fkParent", "fkParent"), on("posPK", "posPK"), on("webPK", "webPK"),
               on("webFK", "webFKParent"), on("webFKTree", "webFKTree")}),
        declare("CatLink", {"parent C(7),fkParent I,fkCategory I,categoryName C(100),firstSave T,lastSave T,lastSync T,"
                          "lastSyncXML M"},
              {on("pk", "pk"), on("fkParent", "fkParent"), on("fkCategory", "fkCategory")}),
        declare("CATEGORYCACHEMAP", {"fkCacheFeed I,fkCacheCategory I,fkCategory I,firstSave T,isFFLShipOnly L"},
              {on("pk", "pk"), on("fkCacheFd", "fkCacheFeed"), on("fkCacheCat", "fkCacheCategory"),
               on("fkCategory", "fkCategory")}),
    };
}

// productRelated holds two pairs of kind and key, parent with fkParent and child with fkChild.
// "PRODUCT" fills the seven characters of a kind column exactly, so a longer kind would need wider
// columns. The tags cover the keys and not the kinds, so a search by fkParent still has to test
// parent, as a product and a family may share a key. collectionType gets the keys 1 and 2 from the
// seeds.
std::vector<TableDef> collectionTables()
{
    return {
        declare("collectionType", {"name C(100),groupOrder C(240)"}, {on("pk", "pk")}),
        declare("collProdLink", {"parent C(7),fkParent I,fkCollectionProduct I"},
              {on("pk", "pk"), on("fkParent", "fkParent"), on("fkCollProd", "fkCollectionProduct")}),
        declare("productRelated", {"parent C(7),fkParent I,firstSave T,child C(7),fkChild I"},
              {on("PK", "pk"), on("fkParent", "fkParent"), on("fkChild", "fkChild")}),
    };
}

// These stand beside category2 and CatLink and do not replace them. Names are compared whole, so a
// lookup of "category" finds the first table here and not category2. None of the three has
// firstSave or firstSync, which is why their stamps are listed by hand.
std::vector<TableDef> legacyCategoryTables()
{
    return {
        declare("category",
              {"categoryID I,posPK C(38),lastSave T,lastSync T,lastSyncXML M,posName C(50),name C(85),description M,"
               "excludeFromMarketplace L,featured L,hideOnStorefront L,membersOnly L,photoSource C(200),photo C(200),"
               "photoChanged L,priority I,template C(50),templateHeader C(50),templateFooter C(50),"
               "tagMetaDescription M,tagMetaKeywords M,tagTitle M,tagH1 M,impFlag L"},
              {on("PK", "pk"), on("POSPK", "posPK"), on("CategoryID", "categoryID")}),
        declare("SUBCATEGORY",
              {"subcategoryID I,lastSave T,lastSync T,lastSyncXML M,fkCategory I,fkSubcategory I,posPK C(38),"
               "posFKCategory C(30),priority I,name C(85),posName C(50),categoryName C(100),subcategoryOf C(100),"
               "parent C(150),impFlag L,imageName C(200),imageSource C(200),imageChanged L"},
              {on("pk", "pk"), on("subCatID", "subcategoryID"), on("POSPK", "posPK"), on("fkCategory", "fkCategory")}),
        declare("SubcatLink",
              {"parent C(7),fkParent I,fkSubcategory I,categoryName C(100),lastSave T,lastSync T,lastSyncXML M"},
              {on("PK", "pk"), on("fkParent", "fkParent"), on("fkSubcat", "fkSubcategory")}),
    };
}

// Many columns repeat those of product with the same type, such as sku C(80), name C(240) and upc
// C(20), so a change of width on one side should be weighed on the other. The label, display type
// and values of an attribute come in three numbered sets. Unlike product, family has no tag on
// sku.
std::vector<TableDef> familyTables()
{
    return {
        declare("family",
              {"fkCollectionProduct I,fkCollectionType I,fkGroup I,fkOEM I,fkStatus I,productNumber I,webPKC C(36),"
               "posPK C(38),webFKOptionSet I,webFKOption1 I,webFKOption2 I,webFKOption3 I,firstSave T,lastSave T,"
               "firstSync T,lastSync T,lastSyncError L,lastSyncXML M,sku C(80),name C(240),backOfficeName C(240),"
               "active L,attribute1Label C(50),attribute1DisplayType C(2),attribute1Values M,attribute2Label C(50),"
               "attribute2DisplayType C(2),attribute2Values M,attribute3Label C(50),attribute3DisplayType C(2),"
               "attribute3Values M,upc C(20),oem C(50),memberCount I,categoryCount I,imageCount I,descriptionEmpty L,"
               "attribute1Required L,attribute2Required L,attribute3Required L",
               "availability C(10),availabilityDescription C(100),availabilityDescByDate L,"
               "availabilityDescStartDate D,availabilityDescExpireDate D,basePrice Y,basePriceMin Y,basePriceMax Y,"
               "bingCategory C(254),condition C(11),containerCode C(10),course L,description M,doNotHideZeroQty L,"
               "excludeFromShippingEnabled L,featured L,googleAgeGroup C(10),googleGender C(10),"
               "googleCategory C(254),googleType C(254),googleAttribute1 C(10),googleAttribute2 C(10),"
               "googleAttribute3 C(10),googleInclude L,googleShipping Y,weight N(10,2),length N(10,2),"
               "width N(10,2),height N(10,2),shippingCost Y,hidePrice L,hidePriceLabel C(100),isbn C(20),keywords M,"
               "matchByChecked L,naturalSearchDescription C(254),naturalSearchKeywords C(254),pageTitle C(240),"
               "orderQtyMin I,orderQtyMax I,photoImageSource C(200),photoImageName C(254),photoChanged L,"
               "photoHoverText C(100),photoZoom L,thumbnailImageSource C(200),thumbnailImageName C(254),"
               "thumbnailChanged L,preorderAutoAvailable L,preorderReleaseDate D,preorderMessage C(240),"
               "retailPrice Y,salePrice Y,shqShippingGroups C(254),shqOriginLocations C(254),"
               "shqDimensionalRules C(254),sortOrder I,taxable L,taxProviderTaxCode C(50),templateName C(100),"
               "type C(10),url C(254),warranty M"},
              {on("pk", "pk"), on("productNo", "productNumber"), on("noDescript", "descriptionEmpty"), on("posPK", "posPK")}),
        declare("familiesPrompted", {"name C(200),count I"}, {}),
    };
}

// Two chains of keys run through this group. cftext points to its cfname, and CFLINK points to a
// cftext and to an owner; CustomField instead keeps name and text in the row itself. FACETVALUE
// points to its FACET, and facetValueLink joins a facet value to a landingPage. The owner kind is
// C(14) in CFLINK but C(10) in CustomField, so a kind that fits the first may not fit the second.
std::vector<TableDef> customFieldTables()
{
    return {
        declare("CustomField",
              {"parent C(10),fkParent I,webPK I,webFKParent I", kStamps, "name C(200),text C(240)"},
              {on("PK", "pk"), on("fkParent", "fkParent"),
               on("webPK", "webPK")}),
        declare("FACET", {"webPK I,name C(100)"}, {on("pk", "pk"), on("webPK", "webPK")}),
        declare("FACETVALUE", {"fkFacet I,webPK I,webFKFacet I,facetName C(100),name C(100)"},
              {on("pk", "pk"), on("webPK", "webPK")}),
        declare("facetValueLink", {"fkLandingPage I,fkFacetValue I"},
              {on("pk", "pk"), on("fkLandPage", "fkLandingPage"), on("fkFacetVal", "fkFacetValue")}),
        declare("landingPage",
              {"fkCategory I,webPK I,webFKCategory I,firstSave T,lastSave T,lastSync T,lastSyncXML M,name C(100),"
               "lookup C(100),pageTitle C(240),URL C(240),description M,facetValueIDs M,allowIndex L,"
               "browsableFacetValueID I,metaDescription M,searchQuery C(200),searchWithin C(200),userData M,notes M"},
              {on("pk", "pk")}),
        declare("FACETVALID", {"field C(4),value C(100),alias C(100)"}, {}),
        declare("cfname", {"firstSave T,lastSave T,name C(200)"}, {on("pk", "pk")}),
        declare("cftext", {"fkCFName I,firstSave T,lastSave T,text C(240)"},
              {on("pk", "pk"), on("fkCFName", "fkCFName")}),
        declare("CFLINK", {"parent C(14),fkParent I,fkCFText I,webPK I,webFKParent I,lastSave T,lastSync T,lastSyncXML M"},
              {on("PK", "pk"), on("fkParent", "fkParent"), on("fkCFText", "fkCFText"), on("webPK", "webPK")}),
    };
}

// invoiceDetail and invoiceDropShip both point to INVOICE through fkInvoice, but just the second
// has a tag on it. A detail line carries its own sku, upc, name and price next to fkProduct, so
// reading them does not need the product row. INVOICE lists its stamps by hand, as it has no
// firstSync.
std::vector<TableDef> orderTables()
{
    return {
        declare("INVOICE",
              {"invoiceNumber I,webPKC C(36),boNumberSuffix C(4),receiptNumber C(35),webFKCustomer I,synced L,"
               "syncError L,firstSave T,lastSave T,lastSync T,lastSyncXML M,xml M,anonymousBuyer L,"
               "authorizationBy C(30),authorizationDate T,authorized L,backupShipRatesDisplayed L,billToCity C(50),"
               "billToCompany C(50),billToCountry C(20),billToDistrict C(20),billToPhone C(30),"
               "billToPostalCode C(10),billToState C(20),billToStreet C(50),billToStreet2 C(50)",
               "channelName C(50),company C(50),email C(50),enterDate T,firstName C(50),credit Y,"
               "creditCardHolderName C(50),giftCertTendered Y,hasPreorder L,lastName C(50),merchantNotes M,"
               "paymentMethod C(50),phone C(30),recipient C(100),shipMethodDescription C(100),shipping Y,"
               "shipToCity C(50),shipToCompany C(50),shipToCountry C(20),shipToPhone C(30),shipToPostalCode C(10),"
               "shipToState C(20),shipToStreet C(50),shipToStreet2 C(50),status C(50),subTotal Y,tax Y,"
               "taxZone C(100),total Y,tracking C(100)"},
              {on("pk", "pk"), on("invoiceNo", "invoiceNumber"), on("receiptNo", "receiptNumber"),
               on("enterDate", "enterDate"), on("synced", "synced"), on("syncError", "syncError")}),
        declare("invoiceDetail",
              {"fkInvoice I,fkProduct I,webPK I,webOrderFK I,webProductPK I,webFKShipToAddress I,fkInvoiceDropShip I,"
               "sku C(80),upc C(20),mpn C(20),isFFLShipOnly L,name C(240),optionDisplayValue C(135),"
               "preorderReleaseDate D,quantity I,price Y,extended Y,fflJSON M"},
              {}),
        declare("invoiceDropShip",
              {"fkFeed I,fkInvoice I,acknowledgment M,active L,completed L,dsOrderNumber C(30),feedName C(100),"
               "ordered T,poNumber C(20),shipDate D,shippingMethod C(30),status C(50),trackingNumber C(30)"},
              {on("fkFeed", "fkFeed"), on("fkInvoice", "fkInvoice"), on("active", "active")}),
    };
}

// The 240 characters of targetURL in redirect are also written as a number in the redirect
// adapter's saveSync, which cuts the store's address to that length, so the two must change
// together. GROUP is a reserved SQL word, and declare takes the table name as it stands, while
// on() quotes columns; a statement that uses this table has to quote the name itself.
std::vector<TableDef> contentTables()
{
    return {
        declare("photo",
              {"parent C(10),fk I,webPK I,webPKC C(36),webFKProduct I,webFKParentC C(36),firstSave T,lastSave T,"
               "lastSync T,changed L,description C(200),imageName C(200),imageSource C(200),imageSourceWidth I,"
               "imageSourceHeight I,hoverText C(30),nonStandardAspectRatio L,ordinal I,zoom L,impFlag L,"
               "URLstandard C(254),URLthumbnail C(254),URLtiny C(254),URLzoom C(254),useAsThumbnail L"},
              {on("pk", "pk"), on("webPK", "webPK"), on("ordinal", "ordinal"), on("fk", "fk")}),
        declare("OEM",
              {"fkCacheFeed I,oemID I,webPKC C(36),firstSave T,lastSave T,name C(50),firstSync T,lastSync T,"
               "lastSyncXML M,posPK C(38),countryOfOrigin C(40),description C(200),logoSource C(200),"
               "logoName C(200),logoChanged L,metaDescription C(160),pageTitle C(240),template C(50),url C(100),"
               "impFlag L"},
              {on("pk", "pk"), on("posPK", "posPK"), on("oemID", "oemID")}),
        declare("textTemplate",
              {"fkOEM I,firstSave T,lastSave T,active L,autoStart L,autoStartDate D,autoExpire L,autoExpireDate D,"
               "name C(40),oem C(50),pasteContent L,text M"},
              {on("PK", "pk"), on("name", "name")}),
        declare("GROUP", {"name C(100)"}, {on("pk", "pk")}),
        declare("redirect",
              {"fkProduct I,fkCategory I,webPK I,firstSave T,lastSave T,lastSync T,lastSyncXML M,sourcePath C(240),"
               "ref C(240),type C(10),targetURL C(240)"},
              {on("pk", "pk"), on("webPK", "webPK")}),
    };
}

} // namespace

// The text is fixed when the program is built and follows the program's version, not the field
// lists. Editing a list without a new program version leaves this value as it was.
std::string CatalogSchema::version() { return WEXMORA_PROGRAM_VERSION; }

DatabaseDef CatalogSchema::declaration()
{
    DatabaseDef d;
    d.version = version();
    // The elements of a braced list are constant, so part is a copy, and that copy is what the
    // inner loop may move from. The elements must also share one type, hence the vector around the
    // single product table. The order here is the order of d.tables.
    for (auto part : {referenceAndLogTables(), customerTables(), std::vector<TableDef>{productTable()},
                      categoryTables(), collectionTables(), legacyCategoryTables(), familyTables(),
                      customFieldTables(), orderTables(), contentTables()})
        for (TableDef& t : part) d.tables.push_back(std::move(t));
    // The first two collection types have fixed roles that the collection
    // rules rely on by key.
    d.seeds.push_back(SeedRow{"collectionType", 1, {"name"}, {Value("Global")}});
    // Columns and values are matched by position, and the key is given apart from them. The table
    // named must be one of those joined above.
    d.seeds.push_back(SeedRow{"collectionType", 2, {"name"}, {Value("Member")}});
    // The configurable drop-downs start with short lists of their own;
    // support changes the rows of an installation.
    for (const auto& [pk, cls, list] : std::initializer_list<std::tuple<int, const char*, const char*>>{
             {1, "bkwAvailabilityDescriptionComboBox",
              "Usually ships in 24 hours,Usually ships in 2-3 days,Ships in 1-2 weeks,Special order"},
             {2, "bkwCategoryTemplateComboBox", "category.html,category_with_facets.html,category_list.html"},
             {3, "bkwProductTemplateComboBox", "product.html,product_with_video.html,product_tabs.html"}})
        d.seeds.push_back(SeedRow{"control", pk, {"class", "classLib", "rowSource"},
                                  {Value(cls), Value("bkwCCtrls"), Value(list)}});
    // Five seed rows go out with the tables: collectionType 1 and 2, and control 1 to 3. Each
    // control row holds its choices as one text joined by commas, so a comma inside a choice would
    // look like the start of another.
    return d;
}

// The name is compared without case, so "customer" finds CUSTOMER. The result points into the
// shared copy: callers must not delete it, and it stays valid until the program ends. An unknown
// name gives null, and so does "audit", so the result needs a test before use.
const TableDef* CatalogSchema::table(const std::string& name)
{
    // Built on the first call and reused after that, which avoids parsing the field lists on each
    // lookup. The language makes this first build happen once even when threads call together.
    static const DatabaseDef d = declaration();
    for (const TableDef& t : d.tables)
        if (iequals(t.name, name)) return &t;
    return nullptr;
}

TableDef CatalogSchema::audit()
{
    // The table is built anew for each caller. fktable is a bare number, so it identifies a row
    // only together with the table column. That column's 30 characters leave room for the longest
    // table name declared above, CATEGORYCACHEMAP with 16.
    return declare("audit", {"table C(30),fktable I,timestamp T,changes M,user C(40),action C(10),callstack M"},
                 {on("table", "table"), on("fktable", "fktable"), on("timestamp", "timestamp")});
}

} // namespace bk::catalog
