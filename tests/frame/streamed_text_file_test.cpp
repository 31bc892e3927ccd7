// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "frame/piece_encoder.h"
#include "frame/streamed_text_file.h"
#include "frame/text_file.h"

namespace glyphveil {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class StreamedTextFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + QLatin1Char('/');
    }

    QTemporaryDir dir_;
    QString root_;
};

// The streamed writer gives exactly WriteTextFile's bytes, however the text is cut.
TEST_F(StreamedTextFile, StreamedWriterMatchesWriteTextFile) {
    // A byte kept as an escape (U+DC85) must come back as that byte.
    const std::u16string escapedByte = std::u16string(u"\u8A9E\u3042") + char16_t{0xDC85} + u"z";
    const std::u16string texts[] = {u"", u"a\r\nb", u"\uFEFFx\U0001F600y", u"x\U0001F600",
                                    escapedByte};
    for (const TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Utf8WithMark, TextEncoding::Utf16LE,
          TextEncoding::Utf16BE, TextEncoding::Cp932}) {
        for (const std::u16string& text : texts) {
            for (const int odd : {-1, 0x41}) {
                QString error;
                const QString whole = root_ + QStringLiteral("whole");
                const bool wholeOk = WriteTextFile(whole, text, encoding, &error, odd);
                for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                    const QString streamed = root_ + QStringLiteral("streamed");
                    const bool ok = WriteStreamedTextFile(
                        streamed, encoding, odd,
                        [&](const TextPieceSink& put) {
                            return put(std::u16string_view(text).substr(0, cut)) &&
                                   put(std::u16string_view(text).substr(cut));
                        },
                        &error);
                    ASSERT_EQ(ok, wholeOk) << error.toStdString();
                    if (ok) {
                        EXPECT_EQ(ReadBytes(streamed), ReadBytes(whole)) << "cut " << cut;
                    }
                }
            }
        }
    }
}

TEST_F(StreamedTextFile, StreamedWriterRefusesWhatTheEncodingCannotHold) {
    const QString path = root_ + QStringLiteral("out.htm");
    WriteBytes(path, "old");
    QString error;
    EXPECT_FALSE(WriteStreamedTextFile(
        path, TextEncoding::Cp932, -1, [](const TextPieceSink& put) { return put(u"a\u20ACb"); },
        &error));
    EXPECT_TRUE(error.contains(QStringLiteral("U+20AC"))) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
}

// The whole-text writer names the line of an unwritable unit from this index,
// so it must count every unit before it, across pieces, steps and a surrogate
// pair held back at a cut.
TEST(PieceEncoder, BadIndexCountsFromTheStartOfTheWholeText) {
    const std::size_t far = 100000;  // past the encoder's internal steps
    std::u16string text(far, u'a');
    text += u"\U0001F600\u20AC";  // the pair fits code page 932 no better than the euro
    const struct {
        TextEncoding encoding;
        std::size_t bad;
    } cases[] = {{TextEncoding::Cp932, far}, {TextEncoding::Utf8, std::u16string_view::npos}};
    for (const auto& c : cases) {
        for (const std::size_t cut : {std::size_t{0}, far - 1, far + 1, text.size()}) {
            const ByteSink sink = [](std::string_view) { return true; };
            PieceEncoder encoder(c.encoding, -1, sink);
            const std::u16string_view all(text);
            const bool ok =
                encoder.Put(all.substr(0, cut)) && encoder.Put(all.substr(cut)) && encoder.Finish();
            EXPECT_EQ(ok, c.bad == std::u16string_view::npos) << "cut " << cut;
            EXPECT_EQ(encoder.BadIndex(), c.bad) << "cut " << cut;
        }
    }
}

}  // namespace
}  // namespace glyphveil
