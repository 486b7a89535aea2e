/*
 * Turns a save-game record into JSON-like text in one depth-first walk that appends to a single
 * string. Mark numbers an object on its first visit and opens its braces; the method visiting it
 * writes the fields and the closing brace. List passes its backing array to Array, which calls
 * back into Tool, Skin or Hand for the filled slots. Numbers follow the order of visits, so the
 * order of the calls is part of the output format.
 */
#include "tests/persistence/GameDataText.h"

#include <bit>
#include <cstdio>
#include <unordered_map>

#include "persistence/codec/Utf8.h"

namespace {

class Writer {
public:
    // Good for one call per Writer, since out_ and seen_ keep growing.
    std::string Data(const GameData& g)
    {
        Mark(&g);
        Field("Cash", g.Cash);
        Field("selectedMainItemIndex", g.selectedMainItemIndex);
        Field("equipped_Skin_Index", g.equipped_Skin_Index);
        out_ += ",\"Item_Container\":";
        List(g.Item_Container.get(), [this](const Item_Container& c) { Tool(c); });
        out_ += ",\"hands_Data\":";
        Array(g.hands_Data.get(), [this](const Hands_Data& h) { Hand(h); });
        Field("currentHandIndex", g.currentHandIndex);
        Field("selectedHandIndex", g.selectedHandIndex);
        Field("lastBuyHand", g.lastBuyHand);
        char bits[16];
        // The float goes out as its bit pattern: 1.0f gives 0x3f800000, and 0.0 and -0.0, which
        // compare equal, give different texts.
        std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<std::uint32_t>(g.currentHandValue));
        out_ += ",\"currentHandValue\":\"0x" + std::string(bits) + "\"";
        Flag("All_GiftUnlocked", g.All_GiftUnlocked);
        out_ += '}';
        return out_;
    }

private:
    // True means a complete back reference was written and the caller must add nothing. False
    // leaves a brace open for the caller to close. Identity is the address, so two equal but
    // separate objects get two numbers.
    bool Mark(const void* object)
    {
        auto found = seen_.find(object);
        if (found != seen_.end()) {
            out_ += "{\"@\":" + std::to_string(found->second) + "}";
            return true;
        }
        const int number = static_cast<int>(seen_.size()) + 1;
        seen_.emplace(object, number);
        out_ += "{\"#\":" + std::to_string(number);
        return false;
    }

    void Field(const char* name, std::int32_t value)
    {
        // The leading comma needs no check, because Mark has already put the object's number in
        // front.
        out_ += ",\"" + std::string(name) + "\":" + std::to_string(value);
    }
    void Flag(const char* name, bool value) { out_ += ",\"" + std::string(name) + "\":" + (value ? "true" : "false"); }

    // Takes one UTF-16 code unit. Whatever lies outside printable ASCII is escaped, so the text
    // itself stays pure ASCII.
    void Unit(std::uint32_t unit)
    {
        if (unit == '"') {
            out_ += "\\\"";
        } else if (unit == '\\') {
            out_ += "\\\\";
        } else if (unit < 0x20 || unit > 0x7e) {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unit);
            out_ += escaped;
        } else {
            out_ += static_cast<char>(unit);
        }
    }

    void String(const std::string* text)
    {
        if (!text) {
            out_ += "null";
            return;
        }
        if (Mark(text)) return;
        out_ += ",\"s\":\"";
        const std::string valid = Utf8::Repaired(*text);
        std::uint32_t codePoint = 0;
        for (std::size_t pos = 0; pos < valid.size();) {
            pos += Utf8::Sequence(valid, pos, codePoint);
            // Code points above 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600, whose high
            // bits give 0xD83D and low ten bits 0xDE00.
            if (codePoint > 0xFFFF) {
                Unit(0xD800 + ((codePoint - 0x10000) >> 10));
                Unit(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            } else {
                Unit(codePoint);
            }
        }
        out_ += "\"}";
    }

    template <class T, class Element>
    void List(const DotNetList<T>* list, Element element)
    {
        if (!list) {
            out_ += "null";
            return;
        }
        if (Mark(list)) return;
        Field("_size", list->Count());
        Field("_version", list->Version());
        out_ += ",\"_items\":";
        // Covers the whole backing array and not just the first Count() slots, so differences in
        // spare capacity show up too.
        Array(list->Items().get(), element);
        out_ += '}';
    }

    template <class T, class Element>
    void Array(const DotNetArray<T>* array, Element element)
    {
        if (!array) {
            out_ += "null";
            return;
        }
        if (Mark(array)) return;
        out_ += ",\"length\":" + std::to_string(array->size()) + ",\"items\":[";
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i > 0) out_ += ',';
            const auto& item = (*array)[i];
            if (!item)
                out_ += "null";
            else
                element(*item);
        }
        out_ += "]}";
    }

    void Tool(const Item_Container& c)
    {
        if (Mark(&c)) return;
        out_ += ",\"item_Name\":";
        String(c.item_Name.get());
        Field("selectedSkinItemIndex", c.selectedSkinItemIndex);
        out_ += ",\"item_Detail\":";
        List(c.item_Detail.get(), [this](const Item_Detail& d) { Skin(d); });
        out_ += '}';
    }

    void Skin(const Item_Detail& d)
    {
        if (Mark(&d)) return;
        Flag("Is_Item_Unlocked", d.Is_Item_Unlocked);
        Field("Item_Price", d.Item_Price);
        out_ += '}';
    }

    void Hand(const Hands_Data& h)
    {
        if (Mark(&h)) return;
        Flag("isHandUnlocked", h.isHandUnlocked);
        out_ += '}';
    }

    std::string out_;
    std::unordered_map<const void*, int> seen_;
};

}  // namespace

std::string GameDataText::Of(const GameData& data)
{
    return Writer().Data(data);
}
