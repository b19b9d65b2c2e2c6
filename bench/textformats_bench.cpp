// Reading large store responses into records: a JSON order list and an XML
// response of about 5 MB each, made here so the run needs no files.
#include "bkXMLSerializer.h"
#include "bkwJSONSerializer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kTargetBytes = 5u << 20;

std::string orderListJson()
{
    std::string s = "{\"orders\":[";
    for (int i = 1; s.size() < kTargetBytes; ++i) {
        if (i > 1) s += ',';
        const std::string n = std::to_string(i);
        s += "{\"id\":" + n + ",\"status\":\"Awaiting Fulfillment\",\"date_created\":\"Tue, 20 Nov 2012 00:00:00 +0000\","
             "\"total_inc_tax\":\"" + n + ".95\",\"customer_id\":" + std::to_string(i % 977) +
             ",\"billing_address\":{\"first_name\":\"Anna\",\"last_name\":\"M\\u00fcller\",\"street_1\":\"" + n +
             " Main St\",\"city\":\"Austin\",\"state\":\"Texas\",\"zip\":\"78701\",\"email\":\"a" + n +
             "@example.com\"},\"products\":[{\"sku\":\"SKU-" + n + "-A\",\"quantity\":2,\"price_inc_tax\":9.5},"
             "{\"sku\":\"SKU-" + n + "-B\",\"quantity\":1,\"price_inc_tax\":19.99}],\"is_deleted\":false,\"notes\":null}";
    }
    return s + "]}";
}

std::string orderListXml()
{
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?><response><status>ok</status><orders>";
    for (int i = 1; s.size() < kTargetBytes; ++i) {
        const std::string n = std::to_string(i);
        s += "<order><id>" + n + "</id><status>Awaiting Fulfillment</status><date_created>2012-11-20T00:00:00Z</date_created>"
             "<total_inc_tax>" + n + ".95</total_inc_tax><billing_address><first_name>Anna</first_name>"
             "<last_name>M&#252;ller</last_name><street_1>" + n + " Main St</street_1><city>Austin</city>"
             "<zip>78701</zip></billing_address><products><product><sku>SKU-" + n + "-A</sku><quantity>2</quantity>"
             "</product><product><sku>SKU-" + n + "-B</sku><quantity>1</quantity></product></products>"
             "<notes>Leave at the door &amp; ring</notes></order>";
    }
    return s + "</orders></response>";
}

void BM_JsonOrderListToRecords(benchmark::State& state)
{
    const std::string text = orderListJson();
    bkwJSONSerializer json;
    for (auto _ : state) {
        bk::Value v = json.deserializeJSON(text);
        if (v.isNull()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonOrderListToRecords)->Unit(benchmark::kMillisecond);

void BM_XmlResponseToRecords(benchmark::State& state)
{
    const std::string text = orderListXml();
    bkXMLSerializer xml;
    for (auto _ : state) {
        bk::Value v = xml.deserializeXML(text);
        if (v.isNull()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_XmlResponseToRecords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
