/*
 * Writes the selection block in a single pass over the rows that pass the mapper's filter. The
 * part of outField before its last colon names the nested blocks, and these stay open from row to
 * row while that part stays the same. The fields sit inside a fixed frame of edges and node, and
 * m_lIncludePageInfo adds the paging fields to it.
 */
#include "bkDataMapperGraphQL.h"

#include "Names.h"

using namespace bk;

bkDataMapperGraphQL::bkDataMapperGraphQL(QObject* parent) : bkDataMapper(parent)
{
    m_name = QStringLiteral("bkDataMapperGraphQL");
}

QString bkDataMapperGraphQL::getGQLFields()
{
    return guard("getGQLFields", [&] {
        std::string out;
        const auto line = [&](int level, std::string_view text) {
            out.append(std::size_t(level) * 2, ' ');
            out += text;
            out += "\r\n";
        };
        out += "{\r\n";
        line(2, "edges {");
        if (m_lIncludePageInfo) line(3, "cursor");
        line(3, "node {");

        std::vector<std::string> open; // names of the open sub-block, outermost first
        std::string openText;
        int level = 4;
        // Brings level back to 4, the depth inside node. It leaves openText alone, so the caller
        // sets that next.
        const auto closeOpen = [&] {
            for (std::size_t i = 0; i < open.size(); ++i) line(--level, "}");
            open.clear();
        };
        for (RecNo r : passingRows()) {
            // A skipped row leaves the open block as it is.
            if (lower(rowText(r, "notes")).find("nographqlquery") != std::string::npos) continue;
            const std::string name = rowText(r, "outField");
            const std::size_t last = name.rfind(':');
            const std::string block = last == std::string::npos ? std::string() : name.substr(0, last);
            const std::string field = last == std::string::npos ? name : name.substr(last + 1);
            // Any change closes all open blocks and starts again from the outermost name: after
            // customer:address:city, customer:email closes address and customer, then opens
            // customer anew. Rows share a block only when adjacent.
            if (block != openText) {
                closeOpen();
                std::size_t from = 0;
                while (!block.empty()) {
                    const std::size_t at = block.find(':', from);
                    open.push_back(block.substr(from, at == std::string::npos ? std::string::npos : at - from));
                    line(level++, open.back() + " {");
                    if (at == std::string::npos) break;
                    from = at + 1;
                }
                openText = block;
            }
            line(level, field);
        }
        closeOpen();
        line(3, "}");
        line(2, "}");
        if (m_lIncludePageInfo) {
            line(2, "pageInfo {");
            line(3, "hasNextPage");
            line(3, "endCursor");
            line(2, "}");
        }
        line(1, "}");
        return QString::fromStdString(out);
    });
}
