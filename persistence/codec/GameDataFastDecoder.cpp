/*
 * Turns a stream into a GameData in one forward pass over its bytes, using a table of slots
 * indexed by object id. A reference to an array or record creates the empty object at once, so the
 * referrer can hold it, and the object's own record fills it later. Lists wait until the message
 * ends, because building one needs its item array, size and version together. Class metadata is
 * not parsed but compared with bytes prepared for the library's id, so the library record must
 * come before the classes and arrays. The first mismatch throws OtherLayout, which TryDecode turns
 * into nullptr.
 */
#include "persistence/codec/GameDataFastDecoder.h"

#include <array>
#include "engine/core/BitCast.h"
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfFormat.h"
#include "persistence/codec/NrbfWriter.h"
#include "persistence/codec/Utf8.h"

namespace {

// Thrown inside the decoder when the stream leaves the written layout; never leaves TryDecode.
struct OtherLayout {};

[[noreturn]] void Leave() { throw OtherLayout{}; }

// What a slot's id refers to. Unused comes first and is the slot default, so ids skipped when the
// table grows count as not yet referred to.
enum class Kind : std::uint8_t {
    Unused,
    GameData,
    ContainerList,
    DetailList,
    ContainerArray,
    DetailArray,
    HandsArray,
    Container,
    Detail,
    Hands,
    String,
};

constexpr std::uint8_t Byte(NrbfRecordType type) { return static_cast<std::uint8_t>(type); }

// Call it after IsClass has accepted the kind: the default branch answers Hands_Data for Hands,
// but would do so for arrays and strings too.
GameDataClass ClassOf(Kind kind)
{
    switch (kind) {
    case Kind::GameData: return GameDataClass::GameData;
    case Kind::ContainerList: return GameDataClass::ContainerList;
    case Kind::DetailList: return GameDataClass::DetailList;
    case Kind::Container: return GameDataClass::Item_Container;
    case Kind::Detail: return GameDataClass::Item_Detail;
    default: return GameDataClass::Hands_Data;
    }
}

bool IsClass(Kind kind)
{
    return kind == Kind::GameData || kind == Kind::ContainerList || kind == Kind::DetailList ||
           kind == Kind::Container || kind == Kind::Detail || kind == Kind::Hands;
}

bool IsArray(Kind kind) { return kind == Kind::ContainerArray || kind == Kind::DetailArray || kind == Kind::HandsArray; }

// The bytes the writer puts after a record's type and object id, for a given id of the game's
// library: each record class's metadata, and each array's element type.
struct Layout {
    // Baked into the prepared bytes, which is why a layout fits a single library id.
    std::int32_t libraryId = 0;
    // Indexed by the numeric value of GameDataClass, so its size has to follow that enum.
    std::array<std::vector<std::uint8_t>, 6> classes;
    std::array<std::vector<std::uint8_t>, 3> elements;  // container, detail, hands

    explicit Layout(std::int32_t id) : libraryId(id)
    {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            NrbfWriter out;
            out.ClassWithMembersAndTypes(0, GameDataSchema::Info(static_cast<GameDataClass>(i), id));
            // Drops one byte of record type and four of object id (1 + 4 = 5), here the
            // placeholder 0. ClassRecord reads those two itself, since they differ from record to
            // record.
            classes[i].assign(out.Bytes().begin() + 5, out.Bytes().end());
        }
        const GameDataClass element[] = {GameDataClass::Item_Container, GameDataClass::Item_Detail,
                                         GameDataClass::Hands_Data};
        for (std::size_t i = 0; i < elements.size(); ++i) {
            NrbfWriter out;
            out.Byte(static_cast<std::uint8_t>(NrbfBinaryType::Class));
            out.LengthPrefixed(GameDataSchema::ClassName(element[i]));
            out.Int32(id);
            elements[i] = out.Take();
        }
    }

    // The reference holds until this thread asks for a different id, which replaces the cached
    // layout. Read accepts a single library per stream, so layout_ stays valid for the whole read.
    static const Layout& For(std::int32_t id)
    {
        // The game always numbers its library the same way, so one layout is nearly always enough.
        thread_local std::unique_ptr<Layout> cached;
        if (!cached || cached->libraryId != id) cached = std::make_unique<Layout>(id);
        return *cached;
    }
};

// Holds the state of one read. The position only moves forward, so each stream needs a new Reader.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : begin_(bytes.data()), at_(bytes.data()), end_(bytes.data() + bytes.size())
    {
    }

    std::shared_ptr<GameData> Read();

private:
    struct Slot {
        // Set by the first reference, or by Read for the root; `defined` follows when the object's
        // record arrives. The gap between the two reveals references that are never resolved.
        Kind kind = Kind::Unused;
        bool defined = false;
        bool metadata = false;  // its record carries a class's metadata that later records reuse
        std::int32_t items = 0;  // lists: the item array's id, count and change counter
        std::int32_t size = 0;
        std::int32_t version = 0;
        // Typed according to `kind`, which must be checked before a cast. For lists it stays null
        // until BuildList.
        std::shared_ptr<void> object;
    };

    std::uint8_t U8()
    {
        if (at_ == end_) Leave();
        return *at_++;
    }
    std::uint32_t U32()
    {
        // Compares the distance left instead of forming at_ + 4, which could point past the
        // buffer. The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513.
        if (end_ - at_ < 4) Leave();
        std::uint32_t value = static_cast<std::uint32_t>(at_[0]) | static_cast<std::uint32_t>(at_[1]) << 8 |
                              static_cast<std::uint32_t>(at_[2]) << 16 | static_cast<std::uint32_t>(at_[3]) << 24;
        at_ += 4;
        return value;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    // Takes the four bytes as the float's bit pattern, not as a number to convert: 00 00 80 3F is
    // 1.0.
    float Single() { return engine::BitCast<float>(U32()); }
    bool Boolean()
    {
        const std::uint8_t value = U8();
        if (value > 1) Leave();
        return value != 0;
    }
    // The result points into the input, so a caller that keeps the text must copy it, as
    // StringMember does.
    std::string_view Text()
    {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t byte = U8();
            // The length comes in groups of seven bits, lowest first: AC 02 is 44 + 2 * 128 = 300.
            // A fifth byte starts at bit 28, so a limit of 7 keeps the length within 31 bits and
            // also rules out a continuation bit, which ends the loop here at the latest.
            if (i == 4 && byte > 0x07) Leave();
            length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) break;
        }
        if (static_cast<std::size_t>(end_ - at_) < length) Leave();
        const std::string_view text(reinterpret_cast<const char*>(at_), length);
        if (!Utf8::IsValid(text)) Leave();
        at_ += length;
        return text;
    }
    void Expect(const std::vector<std::uint8_t>& bytes)
    {
        if (static_cast<std::size_t>(end_ - at_) < bytes.size() || std::memcmp(at_, bytes.data(), bytes.size()) != 0)
            Leave();
        at_ += bytes.size();
    }

    // The reference may dangle after the next call, since growing the table moves its slots. Code
    // that reads further references keeps an index or a copy of the object pointer instead. The
    // upper limit also bounds the table: a 200-byte stream can reach id 200 at most.
    Slot& At(std::int32_t id)
    {
        // Ids the formatter hands out stay below the stream's length; larger ones are another layout.
        if (id <= 0 || static_cast<std::size_t>(id) > static_cast<std::size_t>(end_ - begin_)) Leave();
        if (static_cast<std::size_t>(id) >= slots_.size()) slots_.resize(static_cast<std::size_t>(id) + 1);
        return slots_[static_cast<std::size_t>(id)];
    }
    // A reference to an object of `kind`, made ready to be filled when its record comes.
    Slot& Refer(std::int32_t id, Kind kind);
    // The object a top-level record defines: referred to before, and not yet defined. An index,
    // since the table may grow while the record is read.
    std::size_t Define(std::int32_t id);

    template <class T>
    std::shared_ptr<T> Object(Slot& slot)
    {
        return std::static_pointer_cast<T>(slot.object);
    }

    // A member holding a reference or null; the referred id, or 0 for null.
    std::int32_t Reference(Kind kind);
    std::shared_ptr<std::string> StringMember();
    void ClassRecord(std::uint8_t type);
    void ArrayRecord();
    template <class T>
    void Elements(DotNetArray<T>& array, Kind element);
    template <class T>
    void BuildList(Slot& slot, Kind arrayKind);

    const std::uint8_t* begin_;
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    const Layout* layout_ = nullptr;
    std::vector<Slot> slots_;
    // Fields waiting for their lists, paired with the list's id. The addresses survive growth of
    // the table, because the records live on the heap and slots hold only pointers to them.
    std::vector<std::pair<std::shared_ptr<Item_ContainerList>*, std::int32_t>> containerLists_;
    std::vector<std::pair<std::shared_ptr<DotNetList<Item_Detail>>*, std::int32_t>> detailLists_;
};

// A repeated reference with the same kind returns the existing slot, which is how shared objects
// stay shared. One id used as two kinds is refused.
Reader::Slot& Reader::Refer(std::int32_t id, Kind kind)
{
    Slot& slot = At(id);
    if (slot.kind == kind) return slot;
    if (slot.kind != Kind::Unused) Leave();
    slot.kind = kind;
    switch (kind) {
    case Kind::ContainerArray: slot.object = std::make_shared<DotNetArray<Item_Container>>(); break;
    case Kind::DetailArray: slot.object = std::make_shared<DotNetArray<Item_Detail>>(); break;
    case Kind::HandsArray: slot.object = std::make_shared<DotNetArray<Hands_Data>>(); break;
    case Kind::Container: slot.object = std::make_shared<Item_Container>(); break;
    case Kind::Detail: slot.object = std::make_shared<Item_Detail>(); break;
    case Kind::Hands: slot.object = std::make_shared<Hands_Data>(); break;
    default: break;  // lists are made once their array is known; strings where they stand
    }
    return slot;
}

std::size_t Reader::Define(std::int32_t id)
{
    Slot& slot = At(id);
    // An unused slot means nothing has referred to this id yet, and a defined one means a second
    // record for the same object; both leave the layout.
    if (slot.kind == Kind::Unused || slot.defined) Leave();
    slot.defined = true;
    return static_cast<std::size_t>(id);
}

std::int32_t Reader::Reference(Kind kind)
{
    const std::uint8_t type = U8();
    // Zero cannot be confused with a real id, because At refuses ids below 1.
    if (type == Byte(NrbfRecordType::ObjectNull)) return 0;
    if (type != Byte(NrbfRecordType::MemberReference)) Leave();
    const std::int32_t id = I32();
    Refer(id, kind);
    return id;
}

std::shared_ptr<std::string> Reader::StringMember()
{
    const std::uint8_t type = U8();
    if (type == Byte(NrbfRecordType::ObjectNull)) return nullptr;
    if (type == Byte(NrbfRecordType::MemberReference)) {
        // The formatter writes a string where it first occurs and refers back to it after that.
        Slot& slot = At(I32());
        // Unlike records and arrays, a string cannot be referred to ahead of its text, so an
        // unused slot is refused here rather than prepared.
        if (slot.kind != Kind::String) Leave();
        return Object<std::string>(slot);
    }
    if (type != Byte(NrbfRecordType::BinaryObjectString)) Leave();
    Slot& slot = At(I32());
    if (slot.kind != Kind::Unused) Leave();
    slot.kind = Kind::String;
    slot.defined = true;
    // Reading the text does not touch the slot table, so `slot` is still valid on the next line.
    auto text = std::make_shared<std::string>(Text());
    slot.object = text;
    return text;
}

void Reader::ClassRecord(std::uint8_t type)
{
    const std::size_t index = Define(I32());
    const Kind kind = slots_[index].kind;
    if (!IsClass(kind) || !layout_) Leave();
    const GameDataClass cls = ClassOf(kind);
    // A short record names an earlier object whose full metadata has been matched. Requiring the
    // same kind keeps the member reads below in step with the class.
    if (type == Byte(NrbfRecordType::ClassWithId)) {
        const Slot& metadata = At(I32());
        if (!metadata.metadata || metadata.kind != kind) Leave();
    } else {
        const bool system = GameDataSchema::IsList(cls);
        if (type != Byte(system ? NrbfRecordType::SystemClassWithMembersAndTypes
                                : NrbfRecordType::ClassWithMembersAndTypes))
            Leave();
        // A match fixes the member names, types and order, which is what lets the switch below
        // read values without checking each type. The metadata flag is set only after it.
        Expect(layout_->classes[static_cast<std::size_t>(cls)]);
        slots_[index].metadata = true;
    }
    // Copied out because reading members can grow the table. It is null for lists, whose case does
    // not use it.
    const std::shared_ptr<void> object = slots_[index].object;
    switch (kind) {
    case Kind::GameData: {
        auto& data = *std::static_pointer_cast<GameData>(object);
        data.Cash = I32();
        data.selectedMainItemIndex = I32();
        data.equipped_Skin_Index = I32();
        // The list does not exist yet, so the field's address is noted for Read to fill. The hands
        // array can be stored directly, since Refer creates arrays at the first reference. A null
        // leaves the field as it was constructed.
        if (std::int32_t id = Reference(Kind::ContainerList)) containerLists_.emplace_back(&data.Item_Container, id);
        if (std::int32_t id = Reference(Kind::HandsArray)) data.hands_Data = Object<DotNetArray<Hands_Data>>(At(id));
        data.currentHandIndex = I32();
        data.selectedHandIndex = I32();
        data.lastBuyHand = I32();
        data.currentHandValue = Single();
        data.All_GiftUnlocked = Boolean();
        break;
    }
    case Kind::ContainerList:
    case Kind::DetailList: {
        const std::int32_t items = Reference(kind == Kind::ContainerList ? Kind::ContainerArray : Kind::DetailArray);
        if (items == 0) Leave();  // a list without an item array is not a record
        // Looked up after Reference, which may have moved the slots.
        Slot& list = slots_[index];
        list.items = items;
        list.size = I32();
        list.version = I32();
        break;
    }
    case Kind::Container: {
        auto& container = *std::static_pointer_cast<Item_Container>(object);
        container.item_Name = StringMember();
        container.selectedSkinItemIndex = I32();
        if (std::int32_t id = Reference(Kind::DetailList)) detailLists_.emplace_back(&container.item_Detail, id);
        break;
    }
    case Kind::Detail: {
        auto& detail = *std::static_pointer_cast<Item_Detail>(object);
        detail.Is_Item_Unlocked = Boolean();
        detail.Item_Price = I32();
        break;
    }
    case Kind::Hands: std::static_pointer_cast<Hands_Data>(object)->isHandUnlocked = Boolean(); break;
    default: Leave();
    }
}

template <class T>
void Reader::Elements(DotNetArray<T>& array, Kind element)
{
    const std::size_t length = array.size();
    // The index advances by slots, not records: with length 5, a reference, a run of three nulls
    // and another reference move it 0, 1, 4, 5. Skipped slots keep what the new array was built
    // with.
    for (std::size_t i = 0; i < length;) {
        const std::uint8_t type = U8();
        if (type == Byte(NrbfRecordType::MemberReference)) {
            array.Set(i, Object<T>(Refer(I32(), element)));
            ++i;
            continue;
        }
        std::int64_t run = 0;
        if (type == Byte(NrbfRecordType::ObjectNull))
            run = 1;
        else if (type == Byte(NrbfRecordType::ObjectNullMultiple256))
            run = U8();
        else if (type == Byte(NrbfRecordType::ObjectNullMultiple))
            run = I32();
        else
            Leave();
        // The test for less than 1 comes first, so a negative run never reaches the unsigned
        // comparison. A run may end exactly at the array's end but not pass it.
        if (run < 1 || static_cast<std::uint64_t>(run) > length - i) Leave();
        i += static_cast<std::size_t>(run);
    }
}

void Reader::ArrayRecord()
{
    const std::size_t index = Define(I32());
    const Kind kind = slots_[index].kind;
    if (!IsArray(kind) || !layout_) Leave();
    // Only one-dimensional arrays of the plain single type are read; the rank must be 1. The
    // length follows, and then the element type that Expect compares.
    if (U8() != static_cast<std::uint8_t>(NrbfArrayType::Single) || I32() != 1) Leave();
    const std::int32_t length = I32();
    if (length < 0) Leave();
    const std::shared_ptr<void> object = slots_[index].object;  // the table may grow while the elements are read
    switch (kind) {
    case Kind::ContainerArray: {
        Expect(layout_->elements[0]);
        auto& array = *std::static_pointer_cast<DotNetArray<Item_Container>>(object);
        // Assigns into the object Refer made instead of replacing it, so holders of the pointer
        // see the filled array.
        array = DotNetArray<Item_Container>(static_cast<std::size_t>(length));
        Elements(array, Kind::Container);
        break;
    }
    case Kind::DetailArray: {
        Expect(layout_->elements[1]);
        auto& array = *std::static_pointer_cast<DotNetArray<Item_Detail>>(object);
        array = DotNetArray<Item_Detail>(static_cast<std::size_t>(length));
        Elements(array, Kind::Detail);
        break;
    }
    default: {
        Expect(layout_->elements[2]);
        auto& array = *std::static_pointer_cast<DotNetArray<Hands_Data>>(object);
        array = DotNetArray<Hands_Data>(static_cast<std::size_t>(length));
        Elements(array, Kind::Hands);
        break;
    }
    }
}

template <class T>
void Reader::BuildList(Slot& slot, Kind arrayKind)
{
    Slot& items = slots_[static_cast<std::size_t>(slot.items)];
    if (items.kind != arrayKind) Leave();
    auto array = Object<DotNetArray<T>>(items);
    // The array may be longer than the list, as spare capacity: size 3 over an array of 4 is
    // accepted, size 5 is not.
    if (slot.size < 0 || static_cast<std::size_t>(slot.size) > array->size()) Leave();
    slot.object = std::make_shared<DotNetList<T>>(std::move(array), slot.size, slot.version);
}

std::shared_ptr<GameData> Reader::Read()
{
    // The header is one type byte and four 32-bit values: root id, header id -1, major version 1
    // and minor version 0, so 1 + 4 * 4 = 17 bytes.
    if (end_ - at_ < 17 || U8() != Byte(NrbfRecordType::SerializedStreamHeader)) Leave();
    const std::int32_t rootId = I32();
    if (I32() != -1 || I32() != 1 || I32() != 0) Leave();
    Slot& root = At(rootId);
    // Nothing refers to the root before its record, so its slot is prepared by hand; otherwise
    // Define would refuse it. A root of another class then fails the metadata comparison.
    root.kind = Kind::GameData;
    auto data = std::make_shared<GameData>();
    root.object = data;
    bool library = false;
    for (;;) {
        const std::uint8_t type = U8();
        if (type == Byte(NrbfRecordType::MessageEnd)) break;
        switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::BinaryLibrary: {
            // One library, the game's; streams naming others are left to the general reader.
            const std::int32_t id = I32();
            if (library || id <= 0 || !GameDataSchema::IsGameLibrary(Text())) Leave();
            library = true;
            layout_ = &Layout::For(id);
            break;
        }
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes: ClassRecord(type); break;
        case NrbfRecordType::BinaryArray: ArrayRecord(); break;
        default: Leave();
        }
    }
    // Bytes after the end marker also count as another layout.
    if (at_ != end_) Leave();
    for (Slot& slot : slots_) {
        if (slot.kind == Kind::Unused) continue;
        // Referred to, but its record never came. Checking this after the loop allows records to
        // arrive later than the references to them.
        if (!slot.defined) Leave();
        if (slot.kind == Kind::ContainerList) BuildList<Item_Container>(slot, Kind::ContainerArray);
        if (slot.kind == Kind::DetailList) BuildList<Item_Detail>(slot, Kind::DetailArray);
    }
    // Runs once all lists are built. Fields that named the same id receive the same list object.
    for (auto& [field, id] : containerLists_) *field = Object<Item_ContainerList>(slots_[static_cast<std::size_t>(id)]);
    for (auto& [field, id] : detailLists_)
        *field = Object<DotNetList<Item_Detail>>(slots_[static_cast<std::size_t>(id)]);
    return data;
}

}  // namespace

std::shared_ptr<GameData> GameDataFastDecoder::TryDecode(std::span<const std::uint8_t> bytes)
{
    try {
        return Reader(bytes).Read();
    } catch (const OtherLayout&) {
        return nullptr;
    }
}
