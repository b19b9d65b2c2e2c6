#include "CurlHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The body reaches the progress reports in reads of the work buffer's size,
// whatever the pieces libcurl hands over, and a short last read on flush.
TEST(TransferSink, ReportsTheBodyInReadsOfTheWorkBuffer)
{
    struct Piece { std::size_t size; int buffer; };
    struct Case { const char* name; std::vector<Piece> pieces; std::vector<std::size_t> reads; };
    const Case cases[] = {
        {"small pieces gathered", {{3, 8}, {3, 8}, {3, 8}}, {8, 1}},
        {"one piece of several reads", {{20, 8}}, {8, 8, 4}},
        {"exactly one read", {{8, 8}}, {8}},
        {"held bytes topped up, then whole reads", {{5, 8}, {11, 8}, {1, 8}, {7, 8}}, {8, 8, 8}},
        {"a piece that completes the held bytes only", {{6, 8}, {2, 8}, {9, 8}}, {8, 8, 1}},
        {"the buffer shrinks below what is held", {{6, 8}, {3, 4}}, {4, 4, 1}},
        {"the buffer grows while bytes are held", {{6, 4}, {3, 8}, {6, 8}}, {4, 8, 3}},
        {"nothing at all", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int buffer = 8;
        std::string text;
        std::string reported;
        std::vector<std::size_t> reads;
        std::vector<int64_t> totals;
        bk::TransferSink sink;
        sink.text = &text;
        sink.workBufferSize = &buffer;
        sink.progress = [&](int64_t total, int count, std::string_view chunk) {
            reads.push_back(chunk.size());
            totals.push_back(total);
            EXPECT_EQ(count, static_cast<int>(reads.size()));
            reported.append(chunk);
        };
        std::string body;
        for (const Piece& p : c.pieces) {
            std::string piece;
            for (std::size_t i = 0; i < p.size; ++i) piece += static_cast<char>('a' + (body.size() + i) % 26);
            body += piece;
            buffer = p.buffer;
            ASSERT_EQ(bk::TransferSink::writeCallback(piece.data(), 1, piece.size(), &sink), piece.size());
        }
        sink.flush();
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(reported, body);
        EXPECT_EQ(text, body);
        EXPECT_EQ(sink.total(), static_cast<int64_t>(body.size()));
        int64_t sum = 0;
        for (std::size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(totals[i], sum += static_cast<int64_t>(reads[i]));
    }
}

TEST(TransferSink, ACancelDuringAReadStopsTheTransfer)
{
    for (const std::size_t held : {std::size_t(0), std::size_t(5)}) {
        SCOPED_TRACE(held);
        int buffer = 8;
        bool cancel = false;
        int reads = 0;
        bk::TransferSink sink;
        sink.workBufferSize = &buffer;
        sink.cancel = &cancel;
        sink.progress = [&](int64_t, int, std::string_view) {
            ++reads;
            cancel = true;
        };
        std::string first(held, 'x'), second(30, 'y');
        if (held) ASSERT_EQ(bk::TransferSink::writeCallback(first.data(), 1, first.size(), &sink), held);
        EXPECT_EQ(bk::TransferSink::writeCallback(second.data(), 1, second.size(), &sink), 0u);
        EXPECT_TRUE(sink.cancelled());
        EXPECT_EQ(reads, 1);
    }
}

} // namespace
