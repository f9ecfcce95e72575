// The SWF reader and writer: bit fields, one table of tags read and written, containers,
// limits and damaged input.
#include "swf/Actions.h"
#include "swf/BitReader.h"
#include "swf/BitWriter.h"
#include "swf/Reader.h"
#include "swf/Writer.h"

#include <QFile>
#include <QTest>

#include <limits>

#include <lzma.h>
#include <zlib.h>

// Registering these types with Qt's meta-type system lets them serve as QTest data columns, so
// rows can carry whole tags and edges and QFETCH can copy them back out.
Q_DECLARE_METATYPE(swf::Tag)
Q_DECLARE_METATYPE(swf::Edge)

namespace {

// Turns the tables' hex text into the byte vector the swf functions take. An empty string gives an
// empty vector, which the ShowFrame row relies on for its bodyless tag.
swf::Bytes hex(const char *text) { const QByteArray b = QByteArray::fromHex(text); return swf::Bytes(b.begin(), b.end()); }

// Builds an uncompressed movie with three tags that the container and damage tests wrap or
// corrupt. The stage of 8000 by 6000 twips is 400 by 300 pixels at 20 twips per pixel, and
// containers checks the 400.0.
swf::Bytes simpleMovie(uint8_t version = 8)
{
    swf::Header h;
    h.version = version;
    h.stage = {swf::Twips(0), swf::Twips(8000), swf::Twips(0), swf::Twips(6000)};
    // 12 << 8 puts 12 in the high byte, so frameRatePerSecond reads it back as 12.0, as containers
    // expects.
    h.frameRate = 12 << 8;
    h.frameCount = 1;
    // The reader returns these same three tags, so the End tag the writer adds after them is not
    // counted.
    return swf::writeSwf(h, {{swf::SetBackgroundColor{{10, 20, 30, 255}}}, {swf::FrameLabel{"uno", false}}, {swf::ShowFrame{}}});
}

// Keeps the 8-byte header unpacked and changes only its first letter. The length field still holds
// the unpacked size. Everything after byte 8 is deflated at level 9. compress2 shrinks size from
// the compressBound worst case to the real output, and only that many bytes are appended.
swf::Bytes toZlib(const swf::Bytes &plain)
{
    swf::Bytes out(plain.begin(), plain.begin() + 8);
    out[0] = 'C';
    uLongf size = compressBound(uLong(plain.size()));
    swf::Bytes packed(size);
    compress2(packed.data(), &size, plain.data() + 8, uLong(plain.size() - 8), 9);
    out.insert(out.end(), packed.begin(), packed.begin() + long(size));
    return out;
}

// Builds a ZWS file from an uncompressed one. The LZMA-alone encoder packs everything after the
// header. Its 13-byte .lzma preamble is then rewritten into the layout the reader takes: header,
// 4-byte packed length, properties, data. If the encoder cannot start, the result is empty.
swf::Bytes toLzma(const swf::Bytes &plain)
{
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 6);
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&s, &opt) != LZMA_OK)
        return {};
    swf::Bytes packed(plain.size() + 1024);
    s.next_in = plain.data() + 8;
    s.avail_in = plain.size() - 8;
    s.next_out = packed.data();
    s.avail_out = packed.size();
    // Coding with LZMA_FINISH repeats until the call stops returning LZMA_OK, which is the point
    // where the stream has ended.
    while (lzma_code(&s, LZMA_FINISH) == LZMA_OK) {}
    // avail_out counts the unused tail of the buffer, so this keeps only the bytes the encoder
    // wrote.
    packed.resize(packed.size() - s.avail_out);
    lzma_end(&s);
    // .lzma is 5 property bytes, an 8-byte size, then the data; ZWS keeps the properties only.
    const uint32_t dataSize = uint32_t(packed.size() - 13);
    // The packed length goes little-endian into bytes 8 to 11, after the copied header. Bytes 4 to
    // 7 still hold the unpacked length, and the damaged test's hugeLzma row overwrites those.
    swf::Bytes out(plain.begin(), plain.begin() + 8);
    out[0] = 'Z';
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(dataSize >> (8 * i)));
    out.insert(out.end(), packed.begin(), packed.begin() + 5);
    out.insert(out.end(), packed.begin() + 13, packed.end());
    return out;
}

// A new placement of character 2 at depth 1, moved by (20, 40) twips and named "a". Its matrix is
// the one bitFields decodes, and the "0e5140" bytes recur in the named row and inside the sprite
// row.
swf::Tag placeNamed()
{
    swf::PlaceObject p;
    p.depth = 1;
    p.characterId = 2;
    p.matrix = swf::Matrix::translate(swf::Twips(20), swf::Twips(40));
    p.name = "a";
    return {p};
}

// Changes the object already at depth 3: move is set and no character is given. It sets a colour
// transform and a clip depth, so that the row covers those optional fields.
swf::Tag placeMask()
{
    swf::PlaceObject p;
    p.depth = 3;
    p.move = true;
    p.colorTransform = swf::ColorTransform{256, 0, 256, 128, 0, 255, 0, 0};
    p.clipDepth = 7;
    return {p};
}

// Every field after the clip depth, in file order; the clip depth of 0 is kept as written.
swf::Tag placeLaterFields()
{
    swf::PlaceObject p;
    // Version 3 makes this a PlaceObject3, so it is read from tag code 70 with SWF version 11 in
    // the table.
    p.version = 3;
    p.depth = 1;
    p.characterId = 2;
    p.clipDepth = 0;
    // Filters are kept as their raw bytes, so equality compares them byte for byte.
    p.filters = swf::Bytes{1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 8}; // one blur
    p.blendMode = 2;
    p.cacheAsBitmap = 1;
    p.visible = 0;
    p.backgroundColor = swf::Rgba{255, 128, 0, 64};
    return {p};
}

// A filter of unknown type: the placement stays, without the fields from there on.
swf::Tag placeBadFilter()
{
    swf::PlaceObject p;
    p.version = 3;
    p.depth = 1;
    p.characterId = 2;
    return {p};
}

// A 200-twip square: a move to the origin with fill style 1, then four edges that add up to zero,
// so the outline closes. Only version 4 carries edge bounds, so they are set just then. Versions 1
// and 3 are used in the table.
swf::Tag squareShape(uint8_t version)
{
    swf::Shape s;
    s.id = 1;
    s.version = version;
    s.bounds = {swf::Twips(0), swf::Twips(200), swf::Twips(0), swf::Twips(200)};
    if (version == 4)
        s.edgeBounds = s.bounds;
    s.styles.fills.push_back({swf::FillStyle::Solid, {255, 0, 0, 255}, {}, {}, 0});
    swf::StyleChange c;
    c.moveTo = std::pair{0, 0};
    // Style indices start at 1; 0 means no style, so 1 picks the single red fill pushed above.
    c.fill1 = 1;
    s.records = {c, swf::Edge{false, 200, 0, 0, 0}, swf::Edge{false, 0, 200, 0, 0}, swf::Edge{false, -200, 0, 0, 0},
                 swf::Edge{false, 0, -200, 0, 0}};
    return {swf::DefineShape{s}};
}

// A version-4 shape with one extended line style and one curved edge. Its bounds are left default.
// Both the written row and the zero-bit-bounds row must compare equal to this, so a bounds field
// of zero bits reads as the default rectangle.
swf::Tag curvedOutline()
{
    swf::Shape s;
    s.id = 2;
    s.version = 4;
    s.flags = 0x04;
    swf::LineStyle l;
    l.width = swf::Twips(60);
    l.extended = true;
    l.startCap = l.endCap = swf::LineStyle::SquareCap;
    l.join = swf::LineStyle::MiterJoin;
    l.miterLimit = 0x0300;
    l.color = {0, 0, 255, 128};
    s.styles.lines.push_back(l);
    swf::StyleChange c;
    c.line = 1;
    s.records = {c, swf::Edge{true, 100, 0, 0, 100}};
    return {swf::DefineShape{s}};
}

// An edit-text field with id 4, read-only and not selectable, whose initial text is "12".
swf::Tag field()
{
    swf::DefineEditText t;
    t.id = 4;
    t.bounds = {swf::Twips(0), swf::Twips(1200), swf::Twips(0), swf::Twips(400)};
    t.flags = swf::DefineEditText::ReadOnly | swf::DefineEditText::NoSelect;
    t.initialText = "12";
    return {t};
}

// One empty glyph with its code, and the layout: ascent, descent, leading, advances, bounds, kerning.
swf::Tag font(uint8_t version, uint8_t flags, std::string name, uint16_t code, std::optional<swf::FontLayout> layout)
{
    swf::DefineFont f;
    f.version = version;
    // Version 2 gets id 1 and language 1, and version 3 gets id 2 and language 0.
    // fontLayoutCutShort overrides both after the call.
    f.id = version == 2 ? 1 : 2;
    f.flags = flags;
    f.language = version == 2 ? 1 : 0;
    f.name = std::move(name);
    // One glyph with an empty outline, paired with the single code below.
    f.glyphs = {{}};
    f.codes = {code};
    f.layout = std::move(layout);
    return {f};
}

// The layout is filled in the order the comment above font lists. One advance and one bounds
// rectangle match the one glyph, plus one kerning pair between codes 0x41 and 0x56 with an
// adjustment of -20. The row is writable, so every part must also be written back byte for byte.
swf::Tag boldFont2()
{
    swf::FontLayout l{800, 200, -10, {512}, {{swf::Twips(0), swf::Twips(500), swf::Twips(-700), swf::Twips(0)}}, {{0x41, 0x56, -20}}};
    return font(2, swf::DefineFont::Bold, "ab", 0x41, l);
}

// Code 0x263A does not fit in a byte, so the WideCodes flag must be set for it to be written. The
// kerning table is empty, and the one bounds entry is a default rectangle.
swf::Tag italicFont3()
{
    swf::FontLayout l{16384, 4096, 0, {10240}, {swf::Rect{}}, {}};
    return font(3, swf::DefineFont::Italic | swf::DefineFont::WideCodes, "x", 0x263A, l);
}

// Old tools end the layout after the advances.
swf::Tag fontLayoutCutShort()
{
    // The expected layout has advances but no bounds and no kerning, which is what the reader must
    // produce when the tag ends early.
    swf::Tag t = font(2, 0, "", 0x41, swf::FontLayout{800, 200, 0, {512}, {}, {}});
    std::get<swf::DefineFont>(t.body).id = 3;
    std::get<swf::DefineFont>(t.body).language = 0;
    return t;
}

// Sprite 5 has one frame holding the named placement and a ShowFrame. Its row's bytes contain the
// placement's own tag body after a tag header.
swf::Tag sprite()
{
    swf::DefineSprite s;
    s.id = 5;
    s.frameCount = 1;
    s.tags = {placeNamed(), {swf::ShowFrame{}}};
    return {s};
}

} // namespace

// Each slot is one test case. Slots ending in _data fill a table, and QTest runs the matching slot
// once per row.
class TestSwfReader : public QObject {
    Q_OBJECT
private slots:
    // Bits are read from the most significant end of each byte. sbits sign-extends its top bit, so
    // the four bits 1001 give -7. ubits(5) takes the last bit of byte 0 and four bits of byte 1.
    // Reading past the end throws ParseFailure with kind Truncated, not returning a value.
    void bitFields()
    {
        const swf::Bytes bits = hex("b3f0");
        swf::BitReader r(bits); // 101 1001 1 1111 0000
        QCOMPARE(r.ubits(3), 0b101u);
        QCOMPARE(r.sbits(4), -7);        // 1001
        QCOMPARE(r.ubits(5), 0b11111u);  // across the byte boundary
        QCOMPARE(r.sbits(4), 0);
        QCOMPARE(r.remainingBits(), size_t(0));
        bool threw = false;
        try {
            r.ubits(1);
        } catch (const swf::ParseFailure &f) {
            threw = f.kind == swf::Error::Kind::Truncated;
        }
        QVERIFY(threw);

        const swf::Bytes matrix = hex("0e5140");
        swf::BitReader m(matrix); // a matrix that only translates by (20, 40) twips
        const swf::Matrix mx = m.matrix();
        // 1 << 16 is the unit scale in 16.16 fixed point, so a translate-only matrix reads as
        // scale one with only tx and ty set.
        QCOMPARE(mx.a, 1 << 16);
        QCOMPARE(mx.tx.value, 20);
        QCOMPARE(mx.ty.value, 40);
    }

    // One table: each row is read from its bytes and, where the writer knows the tag, written
    // back to the same bytes.
    void tags_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<swf::Tag>("tag");
        QTest::addColumn<bool>("writable");
        QTest::newRow("SetBackgroundColor") << 8 << 9 << QByteArray("ff8000") << swf::Tag{swf::SetBackgroundColor{{255, 128, 0, 255}}} << true;
        QTest::newRow("FileAttributes") << 8 << 69 << QByteArray("08000000") << swf::Tag{swf::FileAttributes{8}} << true;
        QTest::newRow("ShowFrame") << 8 << 1 << QByteArray("") << swf::Tag{swf::ShowFrame{}} << true;
        QTest::newRow("FrameLabel") << 8 << 43 << QByteArray("616200") << swf::Tag{swf::FrameLabel{"ab", false}} << true;
        // The same struct also covers the code-5 RemoveObject row further down. Only that row
        // fills the middle value, which stays empty here.
        QTest::newRow("RemoveObject2") << 8 << 28 << QByteArray("0500") << swf::Tag{swf::RemoveObject{2, std::nullopt, 5}} << true;
        QTest::newRow("PlaceObject2 named") << 8 << 26 << QByteArray("26010002000e51406100") << placeNamed() << true;
        QTest::newRow("PlaceObject2 mask, colour") << 8 << 26 << QByteArray("490300e90000100200003fc000000700") << placeMask() << true;
        QTest::newRow("PlaceObject3 later fields") << 11 << 70 << QByteArray("426701000200000001010000010000000100080201" "00ff800040")
                                                   << placeLaterFields() << true;
        QTest::newRow("PlaceObject3 unknown filter") << 11 << 70 << QByteArray("022101000200010900ff800040") << placeBadFilter() << false;
        QTest::newRow("DefineShape square") << 8 << 2 << QByteArray("01004801900064000100ff000000101441dc646eb237271bb38000") << squareShape(1) << true;
        QTest::newRow("DefineShape3 square") << 8 << 32 << QByteArray("01004801900064000100ff0000ff00101441dc646eb237271bb38000") << squareShape(3) << true;
        QTest::newRow("DefineShape4 curve") << 8 << 83 << QByteArray("0200100010000400013c00a00200030000ff800123332000032000") << curvedOutline() << true;
        // Other writers give zero-valued fields no bits at all.
        QTest::newRow("DefineShape, move of 0 bits") << 8 << 2 << QByteArray("01004801900064000100ff00000010141dc646eb237271bb3800") << squareShape(1) << false;
        QTest::newRow("DefineShape4, bounds of 0 bits") << 8 << 83 << QByteArray("020000000400013c00a00200030000ff800123332000032000") << curvedOutline() << false;
        QTest::newRow("DefineEditText") << 8 << 37 << QByteArray("040060002580000c80881000313200") << field() << true;
        QTest::newRow("DefineSprite") << 8 << 39 << QByteArray("050001008a0626010002000e5140610040000000") << sprite() << true;
        QTest::newRow("RemoveObject") << 4 << 5 << QByteArray("07000300") << swf::Tag{swf::RemoveObject{1, 7, 3}} << false;
        QTest::newRow("ExportAssets") << 8 << 56 << QByteArray("0100090078797a00") << swf::Tag{swf::ExportAssets{{{9, "xyz"}}}} << true;
        QTest::newRow("DoAction") << 8 << 12 << QByteArray("0706960200050100") << swf::Tag{swf::DoAction{{7, 6, 0x96, 2, 0, 5, 1, 0}}} << true;
        QTest::newRow("DoInitAction") << 8 << 59 << QByteArray("05000700") << swf::Tag{swf::DoInitAction{5, {7, 0}}} << true;
        QTest::newRow("DefineFont2 bold, layout with kerning") << 8 << 48
            << QByteArray("0100" "81" "01" "02" "6162" "0100" "0400" "0600" "1000" "41" "2003" "c800" "f6ff" "0002" "58003e95100000"
                          "0100" "4156" "ecff") << boldFont2() << true;
        QTest::newRow("DefineFont3 italic, wide codes") << 8 << 75
            << QByteArray("0200" "86" "00" "01" "78" "0100" "0400" "0600" "1000" "3a26" "0040" "0010" "0000" "0028" "1000" "0000")
            << italicFont3() << true;
        QTest::newRow("DefineFont2 layout cut short") << 8 << 48
            << QByteArray("0300" "80" "00" "00" "0100" "0400" "0600" "1000" "41" "2003" "c800" "0000" "0002") << fontLayoutCutShort() << false;
        // Code 777 has no reader of its own, so the body is kept raw under its code and written
        // back unchanged.
        QTest::newRow("unknown tag kept") << 8 << 777 << QByteArray("010203") << swf::Tag{swf::UnknownTag{777, {1, 2, 3}}} << true;
    }
    void tags()
    {
        QFETCH(int, version);
        QFETCH(int, code);
        QFETCH(QByteArray, bytes);
        QFETCH(swf::Tag, tag);
        QFETCH(bool, writable);
        const swf::Bytes body = hex(bytes.constData());
        swf::Error error;
        // The error is filled only when reading fails. QVERIFY2 then shows its description as the
        // failure message.
        const auto read = swf::readTag(uint16_t(code), body, uint8_t(version), &error);
        QVERIFY2(read, error.describe().c_str());
        QVERIFY(*read == tag);
        // Non-writable rows stop after the read check; their bytes are not what the writer emits.
        if (!writable)
            return;
        const auto written = swf::writeTag(tag, uint8_t(version));
        QVERIFY(written);
        QCOMPARE(int(written->code), code);
        // toHex yields lowercase digits, so every hex string in the table must be lowercase for
        // this comparison to hold.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(written->body.data()), qsizetype(written->body.size())).toHex(), bytes);
    }

    // Action records: codes and offsets, and a record that claims more than is left ends the list.
    void actions_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<int>>("offsets");
        QTest::newRow("push, push, add") << QByteArray("960500070100000096050007020000000a00") << QList<int>{0x96, 0x96, 0x0a}
                                         << QList<int>{0, 8, 16};
        // The record after 0x07 ends the list, so neither it nor the 0x06 after it is returned.
        QTest::newRow("the end action ends") << QByteArray("070006") << QList<int>{0x07} << QList<int>{0};
        // 0x96 claims 0x00ff payload bytes while only one follows, so the list stops after the
        // 0x07 before it.
        QTest::newRow("a length past the end") << QByteArray("0796ff0001") << QList<int>{0x07} << QList<int>{0};
        QTest::newRow("a header cut short") << QByteArray("079601") << QList<int>{0x07} << QList<int>{0};
        // Codes below 0x80 have no length field, so each takes one byte. With no end record,
        // reading stops where the bytes do.
        QTest::newRow("no end action") << QByteArray("0607") << QList<int>{0x06, 0x07} << QList<int>{0, 1};
        QTest::newRow("empty") << QByteArray() << QList<int>{} << QList<int>{};
    }
    void actions()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, codes);
        QFETCH(QList<int>, offsets);
        const swf::Bytes code = hex(bytes.constData());
        const auto records = swf::readActions(code);
        QList<int> gotCodes, gotOffsets;
        for (const auto &r : records) {
            gotCodes << r.code;
            gotOffsets << int(r.offset);
            if (!r.data.empty()) // payloads lie inside the code
                QVERIFY(r.data.data() >= code.data() && r.data.data() + r.data.size() <= code.data() + code.size());
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotOffsets, offsets);
    }

    // The action encoder writes what the reader reads: a jump forward lands on its target.
    void actionWriterJumps()
    {
        swf::ActionWriter w;
        const size_t patch = w.jumpForward(swf::ActionCode::If);
        w.op(swf::ActionCode::Stop);
        const size_t target = w.here();
        w.land(patch);
        w.pushNumber(2.5).jump(swf::ActionCode::Jump, 0);
        const swf::Bytes code = w.finished();
        const auto records = swf::readActions(code);
        QCOMPARE(records.size(), size_t(4));
        // Branch offsets are little-endian signed 16-bit values counted from the byte after the
        // record, which is why next() is added.
        const int16_t forward = int16_t(records[0].data[0] | records[0].data[1] << 8);
        QCOMPARE(size_t(records[0].next() + forward), target);
        const int16_t back = int16_t(records[3].data[0] | records[3].data[1] << 8);
        QCOMPARE(int(records[3].next()) + back, 0);
        QCOMPARE(records[2].data.size(), size_t(9)); // a double: type and eight bytes
    }

    // Morph shapes are written and read back unchanged, start and end styles in pairs.
    void morphShapeRoundTrip_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("DefineMorphShape") << 1;
        QTest::newRow("DefineMorphShape2") << 2;
    }
    void morphShapeRoundTrip()
    {
        QFETCH(int, version);
        swf::DefineMorphShape m;
        m.version = uint8_t(version);
        m.id = 9;
        m.startBounds = {swf::Twips(-20), swf::Twips(20), swf::Twips(-20), swf::Twips(20)};
        m.endBounds = {swf::Twips(-40), swf::Twips(40), swf::Twips(-10), swf::Twips(10)};
        // Only version 2 carries edge bounds and flags, so they are set just then. In version 1
        // they keep their defaults and must still compare equal after reading.
        if (version == 2) {
            m.startEdgeBounds = m.startBounds;
            m.endEdgeBounds = m.endBounds;
            m.flags = 1;
        }
        // Start and end fills pair by index. b differs from a in stops, focal point and matrix, so
        // every pair of values has to be written and read back separately.
        swf::FillStyle a, b;
        a.type = b.type = swf::FillStyle::FocalGradient;
        a.gradient.records = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 128}}};
        b.gradient.records = {{40, {0, 255, 0, 255}}, {200, {9, 9, 9, 0}}};
        a.gradient.interpolation = b.gradient.interpolation = 1;
        a.gradient.focalPoint = 64;
        b.gradient.focalPoint = -32;
        b.matrix = swf::Matrix::translate(swf::Twips(100), swf::Twips(-50));
        m.startStyles.fills = {a};
        m.endStyles.fills = {b};
        swf::LineStyle l;
        l.width = swf::Twips(20);
        l.color = {1, 2, 3, 255};
        // The extended form and its miter join are used only for version 2. The start and end line
        // styles then differ in width and colour alone.
        l.extended = version == 2;
        if (version == 2)
            l.join = swf::LineStyle::MiterJoin;
        m.startStyles.lines = {l};
        l.width = swf::Twips(200);
        l.color = {4, 5, 6, 7};
        m.endStyles.lines = {l};
        swf::StyleChange start;
        start.moveTo = std::pair{-20, -20};
        start.fill1 = 1;
        start.line = 1;
        // Edge fields are curved, dx, dy, ax, ay. Start and end lists hold the same sequence of
        // straight and curved edges, so each start edge has an end partner.
        m.startRecords = {start, swf::Edge{false, 40, 0, 0, 0}, swf::Edge{true, 10, 20, -10, 20}};
        swf::StyleChange end;
        end.moveTo = std::pair{-40, 0};
        m.endRecords = {end, swf::Edge{false, 80, 0, 0, 0}, swf::Edge{true, 0, 5, 0, 5}};
        const auto written = swf::writeTag({m}, 8);
        QVERIFY(written);
        QCOMPARE(int(written->code), version == 2 ? 84 : 46);
        swf::Error error;
        const auto read = swf::readTag(written->code, written->body, 8, &error);
        QVERIFY2(read, error.describe().c_str());
        QVERIFY(std::get<swf::DefineMorphShape>(read->body) == m);
    }

    // The same movie in each container: stored, zlib and LZMA. The lambda copies bytes into a
    // QByteArray so they fit the table column.
    void containers_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<char>("container");
        const swf::Bytes plain = simpleMovie();
        auto q = [](const swf::Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())); };
        QTest::newRow("FWS") << q(plain) << 'F';
        QTest::newRow("CWS") << q(toZlib(plain)) << 'C';
        QTest::newRow("ZWS") << q(toLzma(plain)) << 'Z';
    }
    void containers()
    {
        QFETCH(QByteArray, file);
        QFETCH(char, container);
        // The span reads the QByteArray's storage, which stays alive for the whole call.
        const auto f = swf::readSwf(std::span(reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size())));
        QVERIFY2(!f.error, f.error ? f.error->describe().c_str() : "");
        // After unpacking, every container must give the same header and tags. Only the
        // compression letter differs, and it matches the signature's first byte.
        QCOMPARE(char(f.header.compression), container);
        QCOMPARE(int(f.header.version), 8);
        QCOMPARE(f.header.stage.widthPixels(), 400.0);
        QCOMPARE(f.header.frameRatePerSecond(), 12.0);
        QCOMPARE(f.tags.size(), size_t(3));
        QVERIFY((f.tags[1] == swf::Tag{swf::FrameLabel{"uno", false}}));
    }

    // readable says whether the header could be used, kind is the expected error, and tagsKept is
    // how many tags must survive; -1 leaves the count unchecked.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("tagsKept");
        QTest::addColumn<int>("kind");
        auto q = [](const swf::Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())); };
        const swf::Bytes plain = simpleMovie();
        swf::Bytes cut = toZlib(plain);
        // Dropping the last six bytes cuts off the end of the zlib stream, so inflating fails
        // after some data came out, and the tag count is then left unchecked.
        cut.resize(cut.size() - 6);
        swf::Bytes version0 = plain;
        version0[3] = 0;
        swf::Bytes shortLength = plain;
        // Bytes 4 to 7 hold the little-endian file length. A value of 1 is smaller than the 8-byte
        // header itself, which makes the file Malformed.
        shortLength[4] = 1;
        shortLength[5] = shortLength[6] = shortLength[7] = 0;
        swf::Bytes hugeLzma = toLzma(plain);
        // Setting the declared length to 0xFFFFFFFF must be refused as TooLarge before anything is
        // unpacked, so no tags are read.
        hugeLzma[4] = hugeLzma[5] = hugeLzma[6] = hugeLzma[7] = 0xFF;
        swf::Bytes tagPastEnd = plain;
        // Three bytes are cut from the end of the file. The tags whose bytes are whole stay, two
        // here, and Truncated is reported.
        tagPastEnd.resize(tagPastEnd.size() - 3); // the label's bytes run out
        using K = swf::Error::Kind;
        QTest::newRow("not SWF") << QByteArray("GIF89a....") << false << 0 << int(K::NotSwf);
        QTest::newRow("version 0") << q(version0) << false << 0 << int(K::NotSwf);
        QTest::newRow("length below header") << q(shortLength) << false << 0 << int(K::Malformed);
        QTest::newRow("LZMA length 0xFFFFFFFF") << q(hugeLzma) << false << 0 << int(K::TooLarge);
        QTest::newRow("zlib stream cut") << q(cut) << true << -1 << int(K::BadCompression);
        QTest::newRow("tag past the end") << q(tagPastEnd) << true << 2 << int(K::Truncated);
    }
    void damaged()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, readable);
        QFETCH(int, tagsKept);
        QFETCH(int, kind);
        const auto f = swf::readSwf(std::span(reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size())));
        // Every row sets an error, including the readable ones, which keep what came before the
        // damage.
        QCOMPARE(f.readable(), readable);
        QVERIFY(f.error);
        QCOMPARE(int(f.error->kind), kind);
        if (tagsKept >= 0)
            QCOMPARE(int(f.tags.size()), tagsKept);
    }

    // A small zlib stream that expands far beyond the cap stops at the cap.
    void zipBombIsCapped()
    {
        // 8 MB of zeros deflate to very little. The header's length bytes declare 0x00FFFFFF,
        // about 16 MB.
        swf::Bytes zeros(8u << 20, 0);
        swf::Bytes file = {'C', 'W', 'S', 8, 0xFF, 0xFF, 0xFF, 0x00}; // declares ~16 MB
        uLongf size = compressBound(uLong(zeros.size()));
        swf::Bytes packed(size);
        compress2(packed.data(), &size, zeros.data(), uLong(zeros.size()), 9);
        file.insert(file.end(), packed.begin(), packed.begin() + long(size));
        swf::Limits limits;
        limits.maxDecompressedBytes = 1u << 20;
        // With a 1 MB cap, unpacking fails with TooLarge rather than growing past the cap.
        QCOMPARE(int(swf::unpack(file, limits).error->kind), int(swf::Error::Kind::TooLarge));
        limits.maxDecompressedBytes = 32u << 20;
        const auto u = swf::unpack(file, limits);
        // With a 32 MB cap, the output is the 8-byte header plus what inflated, between 8 MB and
        // the cap.
        QVERIFY(u.bytes.size() <= (32u << 20) + 8);
        QVERIFY(u.bytes.size() >= (8u << 20));
    }

    void nestingIsCapped()
    {
        // Sprites inside sprites, deeper than the limit: the outer ones are kept.
        swf::Tag t = {swf::ShowFrame{}};
        // Each pass wraps the previous tag in a new sprite, so the outermost has id 100 + 39 = 139
        // and holds 40 levels in all. The check below assumes maxNesting is under 40.
        for (int i = 0; i < 40; ++i) {
            swf::DefineSprite s;
            s.id = uint16_t(100 + i);
            s.tags = {t};
            t = {s};
        }
        swf::Header h;
        h.version = 8;
        const auto file = swf::readSwf(swf::writeSwf(h, {t}));
        QVERIFY(file.error);
        QCOMPARE(int(file.error->kind), int(swf::Error::Kind::TooDeep));
        // Sprite 139 holds 138, which holds 137...: those down to the limit are there, the
        // last of them empty, as the one inside it is past the limit.
        const unsigned limit = swf::Limits{}.maxNesting;
        const std::vector<swf::Tag> *level = &file.tags;
        // Each level must hold exactly one sprite, its id one lower than its parent's. After
        // maxNesting levels, the last sprite read has no tags.
        for (unsigned depth = 0; depth < limit; ++depth) {
            QCOMPARE(level->size(), size_t(1));
            const auto *sprite = std::get_if<swf::DefineSprite>(&level->front().body);
            QVERIFY2(sprite, qPrintable(QString::number(depth)));
            QCOMPARE(int(sprite->id), 139 - int(depth));
            level = &sprite->tags;
        }
        QVERIFY(level->empty());
    }

    // 64 KB of zlib that unpacks to tens of millions of empty frames: for display only the
    // first frame is kept, and the rest only counted.
    void frameBombKeepsOnlyTheFirstFrame()
    {
        swf::Header h;
        h.version = 8;
        h.stage = {swf::Twips(0), swf::Twips(8000), swf::Twips(0), swf::Twips(6000)};
        swf::Bytes plain = swf::writeSwf(h, {{swf::SetBackgroundColor{{1, 2, 3, 255}}}});
        // Each record header is a little-endian 16-bit value of code << 6 | length, so the last
        // two bytes form the End record.
        plain.resize(plain.size() - 2); // End goes after the frames
        // 60 MiB / 2 gives 31,457,280 ShowFrame records of two bytes each, 60 MiB of tags before
        // compression.
        const size_t frames = (60u << 20) / 2;
        plain.reserve(plain.size() + 2 * frames + 2);
        for (size_t i = 0; i < frames; ++i)
            plain.insert(plain.end(), {0x40, 0x00}); // ShowFrame
        plain.insert(plain.end(), {0x00, 0x00});
        // The header length must match the grown body, so it is rewritten little-endian into bytes
        // 4 to 7 before packing.
        const uint32_t length = uint32_t(plain.size());
        for (int i = 0; i < 4; ++i)
            plain[4 + i] = uint8_t(length >> (8 * i));
        const swf::Bytes file = toZlib(plain);
        QVERIFY(file.size() < 100u << 10);

        swf::Limits display;
        display.firstFrameOnly = true;
        const auto f = swf::readSwf(file, display);
        QVERIFY2(!f.error, f.error ? f.error->describe().c_str() : "");
        // With firstFrameOnly, reading stops after the first ShowFrame, keeping the background tag
        // and that frame. showFrames still counts every frame in the file.
        QCOMPARE(f.tags.size(), size_t(2));
        QVERIFY(std::holds_alternative<swf::ShowFrame>(f.tags[1].body));
        QCOMPARE(f.showFrames, frames);

        // Reading everything stops at the tag limit instead of storing them all.
        const auto all = swf::readSwf(file);
        QVERIFY(all.error);
        QCOMPARE(int(all.error->kind), int(swf::Error::Kind::TooLarge));
        // Without the display limit, exactly maxTags tags are stored before the read ends with
        // TooLarge.
        QCOMPARE(all.tags.size(), swf::Limits{}.maxTags);
    }

    // A sprite's timeline ends at its first frame too; with every frame asked for, all stay.
    void spriteKeepsItsFirstFrame_data()
    {
        QTest::addColumn<bool>("firstFrameOnly");
        QTest::addColumn<int>("spriteTags");
        QTest::addColumn<int>("mainTags");
        QTest::newRow("display") << true << 2 << 2;
        QTest::newRow("every frame") << false << 6 << 3;
    }

    // The sprite holds three frames, each a label and a ShowFrame, so six tags in all. The main
    // timeline has the sprite and two ShowFrames. The display row keeps the label f0 and its
    // ShowFrame in the sprite, and the sprite and first ShowFrame at the top.
    void spriteKeepsItsFirstFrame()
    {
        QFETCH(bool, firstFrameOnly);
        QFETCH(int, spriteTags);
        QFETCH(int, mainTags);
        swf::DefineSprite sprite;
        sprite.id = 5;
        sprite.frameCount = 3;
        for (int i = 0; i < 3; ++i)
            sprite.tags.insert(sprite.tags.end(), {{swf::FrameLabel{"f" + std::to_string(i), false}}, {swf::ShowFrame{}}});
        swf::Header h;
        h.version = 8;
        swf::Limits limits;
        limits.firstFrameOnly = firstFrameOnly;
        const auto f = swf::readSwf(swf::writeSwf(h, {{sprite}, {swf::ShowFrame{}}, {swf::ShowFrame{}}}), limits);
        QVERIFY(!f.error);
        QCOMPARE(int(f.tags.size()), mainTags);
        // showFrames counts only the main timeline's two frames, whichever limit is used.
        QCOMPARE(f.showFrames, size_t(2));
        QCOMPARE(int(std::get<swf::DefineSprite>(f.tags[0].body).tags.size()), spriteTags);
    }

    // An edge field holds 17 signed bits (65535 twips, 3277 px): longer edges are written as
    // several that end exactly where the one did.
    void longEdgesAreSplit_data()
    {
        QTest::addColumn<swf::Edge>("edge");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("short line, one edge") << swf::Edge{false, 1000, -65535, 0, 0} << 1;
        QTest::newRow("horizontal line") << swf::Edge{false, 200000, 0, 0, 0} << 4;
        QTest::newRow("vertical line") << swf::Edge{false, 0, -65536, 0, 0} << 2;
        QTest::newRow("diagonal line") << swf::Edge{false, 150001, -70001, 0, 0} << 3;
        QTest::newRow("curve") << swf::Edge{true, 100000, 50000, 100000, -50000} << 2;
        QTest::newRow("curve with a far control point") << swf::Edge{true, 300000, -7, -299999, 11} << 4;
    }

    void longEdgesAreSplit()
    {
        QFETCH(swf::Edge, edge);
        QFETCH(int, atLeast);
        swf::Shape s;
        s.id = 1;
        s.version = 3;
        s.styles.lines.push_back({swf::Twips(20), {0, 0, 0, 255}});
        swf::StyleChange c;
        // The start point lies well beyond an edge's range but is still written. Move coordinates
        // have a wider field, as the 31-bit row in unwritableValuesAreErrors shows.
        c.moveTo = std::pair{-100000, 100000};
        c.line = 1;
        s.records = {c, edge};
        swf::Header h;
        h.version = 8;
        swf::Error error;
        const swf::Bytes file = swf::writeSwf(h, {{swf::DefineShape{s}}}, &error);
        QVERIFY2(!file.empty(), error.describe().c_str());
        const auto back = swf::readSwf(file);
        QVERIFY(!back.error);
        const auto &records = std::get<swf::DefineShape>(back.tags.at(0).body).shape.records;
        // The first record is the style change; every one after it must be an edge, or std::get
        // throws.
        QVERIFY(int(records.size()) - 1 >= atLeast);
        int64_t x = 0, y = 0;
        for (size_t i = 1; i < records.size(); ++i) {
            const auto &e = std::get<swf::Edge>(records[i]);
            QCOMPARE(e.curved, edge.curved);
            for (int32_t v : {e.dx, e.dy, e.ax, e.ay})
                QVERIFY(v >= -65536 && v <= 65535);
            // A curve's end is its control delta plus its anchor delta, so adding dx + ax and dy +
            // ay over all pieces must give the original end point. Sums are kept in 64 bits so
            // long totals cannot overflow.
            x += int64_t(e.dx) + e.ax;
            y += int64_t(e.dy) + e.ay;
        }
        QCOMPARE(x, int64_t(edge.dx) + edge.ax);
        QCOMPARE(y, int64_t(edge.dy) + edge.ay);
    }

    // What the format cannot hold comes back as the reader's error type; nothing is thrown.
    void unwritableValuesAreErrors_data()
    {
        QTest::addColumn<int>("fills");
        QTest::addColumn<int32_t>("moveTo");
        QTest::newRow("more fill styles than a shape holds") << 40000 << 0;
        QTest::newRow("a point beyond 31 bits") << 1 << std::numeric_limits<int32_t>::min();
    }

    void unwritableValuesAreErrors()
    {
        QFETCH(int, fills);
        QFETCH(int32_t, moveTo);
        swf::Shape s;
        s.id = 1;
        s.version = 3;
        s.styles.fills.assign(size_t(fills), swf::FillStyle{});
        swf::StyleChange c;
        c.moveTo = std::pair{moveTo, 0};
        s.records = {c};
        swf::Header h;
        h.version = 8;
        swf::Error error;
        // writeSwf reports failure by returning no bytes and setting the error's kind to TooLarge.
        QVERIFY(swf::writeSwf(h, {{swf::DefineShape{s}}}, &error).empty());
        QCOMPARE(int(error.kind), int(swf::Error::Kind::TooLarge));
        // writeTag reports the same shape as an empty result with a message.
        QVERIFY(!swf::writeTag({swf::DefineShape{s}}, 8, &error));
        QVERIFY(!error.message.empty());
    }

    // A few bytes that declare a huge style count must be refused as Malformed, not trusted for an
    // allocation.
    void hugeCountsAreRefused()
    {
        // DefineShape2 declaring 65535 fill styles in a few bytes.
        const swf::Bytes body = hex("010000ffffff000000");
        swf::Error error;
        QVERIFY(!swf::readTag(22, body, 8, &error));
        QCOMPARE(int(error.kind), int(swf::Error::Kind::Malformed));
    }

    // signedBits gives the field width a signed value needs, never below 2. 255 needs eight
    // magnitude bits and a sign bit, 9 in all. 9 signed bits hold -256 to 255, so -256 needs 9 as
    // well.
    void writerBitWidths_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("signedBits");
        QTest::newRow("zero, two bits for other readers") << 0 << 2;
        QTest::newRow("one") << 1 << 2;
        QTest::newRow("minus one") << -1 << 2;
        QTest::newRow("minus two") << -2 << 2;
        QTest::newRow("255") << 255 << 9;
        QTest::newRow("-256") << -256 << 9;
    }
    void writerBitWidths()
    {
        QFETCH(int, value);
        QFETCH(int, signedBits);
        QCOMPARE(int(swf::BitWriter::signedBits(value)), signedBits);
        swf::BitWriter w;
        // Writing in exactly that width and reading back must return the same value, including its
        // sign.
        w.sbits(unsigned(signedBits), value);
        swf::BitReader r(w.bytes());
        QCOMPARE(r.sbits(unsigned(signedBits)), value);
    }
};

// QTEST_MAIN provides main. The moc include is needed because this Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestSwfReader)
#include "tst_swfreader.moc"
