/*
 * Converts a GameData record to ordered JSON and back, refusing input that does not match the
 * expected shape exactly. Writing walks the record top down, with one element budget shared by the
 * containers, their details and the hands. Reading checks an object's key set first and then
 * converts its fields, passing a path such as "Item_Container[1].item_Detail[0]" down so that an
 * error names the spot. A bad value or an exhausted budget ends the conversion with
 * GameDataJsonError, so a caller gets a whole result or none.
 */
#include "persistence/GameDataJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/io/QuoteInput.h"

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Being noreturn lets the value checks below use it as a final branch without returning a dummy
// value.
[[noreturn]] void Fail(const std::string& path, const std::string& msg) { throw GameDataJsonError(path + ": " + msg); }

// Requires exactly the given keys. FromJson depends on this running first: it indexes const JSON
// objects, where operator[] on an absent key is undefined behaviour rather than an insertion.
// Unknown keys are looked for before missing ones, so "cash" in place of "Cash" is reported as an
// unknown field.
void CheckKeys(const Json& j, const std::string& path, const std::set<std::string>& keys) {
    if (!j.is_object()) Fail(path, "expected an object");
    for (auto& [k, _] : j.items())
        if (!keys.count(k)) Fail(path + "." + engine::ShowInput(k, engine::kQuotedInputBytes, false), "unknown field");
    for (auto& k : keys)
        if (!j.contains(k)) Fail(path + "." + k, "missing field");
}

// Accepts only numbers the library holds as integers, so 5.0, which parses as floating point, is
// refused rather than converted.
std::int32_t Int(const Json& j, const std::string& path) {
    if (!j.is_number_integer()) Fail(path, "expected a 32-bit integer");
    // The library keeps non-negative numbers unsigned; read as signed, 2^64-1 would pass as -1.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        // Compared while still 64 bits wide: 2147483647 passes and 2147483648 fails, so the cast
        // below cannot change the value.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Fail(path, std::to_string(v) + " is out of the 32-bit integer range");
        return static_cast<std::int32_t>(v);
    }
    // Parsed text gets here only with negative numbers, but a document built in code can hold a
    // positive signed value, so both bounds are tested.
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        Fail(path, std::to_string(v) + " is out of the 32-bit integer range");
    return static_cast<std::int32_t>(v);
}

bool Bool(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "expected true or false");
    return j.get<bool>();
}

// JSON has no NaN or infinity, so those are written as these strings.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// Inverse of FloatJson: takes a number, integers included, or one of the three special strings,
// matched exactly and with case.
float Float(const Json& j, const std::string& path) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        Fail(path, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }
    if (!j.is_number()) Fail(path, "expected a number");
    double d = j.get<double>();
    // Tested as a double because converting an out-of-range double to float is undefined. 1e39 is
    // refused here, while a value within range is merely rounded to float precision.
    if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) Fail(path, "number out of float range");
    return static_cast<float>(d);
}

// Null gives no list, whereas [] gives a list with no elements. Appending also settles the list's
// other state: five elements leave a count of 5, a change counter of 5 and a capacity of 8, since
// Add grows the array from 0 to 4 and then doubles it.
template <class T, class F>
std::shared_ptr<DotNetList<T>> List(const Json& j, const std::string& path, F&& element) {
    if (j.is_null()) return nullptr;
    if (!j.is_array()) Fail(path, "expected an array or null");
    auto list = std::make_shared<DotNetList<T>>();
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string p = path + "[" + std::to_string(i) + "]";
        // A null element still takes up a position in the list; the callback sees only non-null
        // values and need not test for null itself.
        list->Add(j[i].is_null() ? nullptr : element(j[i], p));
    }
    return list;
}

OJson FloatJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    return value;
}

OJson DetailJson(const std::shared_ptr<Item_Detail>& d) {
    if (!d) return nullptr;
    OJson o = OJson::object();
    o["Is_Item_Unlocked"] = d->Is_Item_Unlocked;
    o["Item_Price"] = d->Item_Price;
    return o;
}

// A list's count or an array's length can be two billion in a file of a few hundred bytes (a run of
// nulls), and shared lists print once per use; a dump that large is refused instead of built.
class DumpBudget {
public:
    void Take(std::size_t elements, const std::string& path) {
        // Compared before subtracting, because left_ is unsigned and would wrap. The limit is
        // 4194304: after a list of 4000000 elements, 194304 remain, and a further list of 200000
        // throws.
        if (elements > left_)
            Fail(path, std::to_string(elements) + " elements are more than a dump prints (at most " +
                           std::to_string(GameDataJson::kMaxDumpElements) + " in all)");
        left_ -= elements;
    }

private:
    std::size_t left_ = GameDataJson::kMaxDumpElements;
};

// Takes the caller's budget by reference so that the details of one container reduce what is left
// for the next. The path serves only the error message.
OJson ContainerJson(const std::shared_ptr<Item_Container>& c, DumpBudget& budget, const std::string& path) {
    if (!c) return nullptr;
    OJson o = OJson::object();
    // A null name is written as null and an empty one as "", which FromJson keeps apart. Both arms
    // are wrapped in OJson because the conditional needs a common type.
    o["item_Name"] = c->item_Name ? OJson(*c->item_Name) : OJson(nullptr);
    o["selectedSkinItemIndex"] = c->selectedSkinItemIndex;
    if (c->item_Detail) {
        // Charged before the loop, which visits empty slots too and so costs the list's full
        // count, however few objects it holds.
        budget.Take(c->item_Detail->size(), path + ".item_Detail");
        OJson arr = OJson::array();
        for (auto& d : *c->item_Detail) arr.push_back(DetailJson(d));
        o["item_Detail"] = arr;
    } else {
        o["item_Detail"] = nullptr;
    }
    return o;
}

}  // namespace

// The order of the assignments is the order of the fields in the output, as ordered_json keeps
// insertion order. An object referred to twice is written out twice, so sharing does not survive a
// round trip through FromJson.
OJson GameDataJson::ToJson(const GameData& data) {
    OJson o = OJson::object();
    o["Cash"] = data.Cash;
    o["selectedMainItemIndex"] = data.selectedMainItemIndex;
    o["equipped_Skin_Index"] = data.equipped_Skin_Index;
    DumpBudget budget;
    if (data.Item_Container) {
        budget.Take(data.Item_Container->size(), "Item_Container");
        OJson arr = OJson::array();
        std::size_t i = 0;
        // The counter advances for null containers as well, keeping the index in the path equal to
        // the position in the list.
        for (auto& c : *data.Item_Container)
            arr.push_back(ContainerJson(c, budget, "Item_Container[" + std::to_string(i++) + "]"));
        o["Item_Container"] = arr;
    } else {
        o["Item_Container"] = nullptr;
    }
    if (data.hands_Data) {
        budget.Take(data.hands_Data->size(), "hands_Data");
        OJson arr = OJson::array();
        for (auto& h : *data.hands_Data) {
            if (!h) {
                arr.push_back(nullptr);
                continue;
            }
            OJson ho = OJson::object();
            ho["isHandUnlocked"] = h->isHandUnlocked;
            arr.push_back(ho);
        }
        o["hands_Data"] = arr;
    } else {
        o["hands_Data"] = nullptr;
    }
    o["currentHandIndex"] = data.currentHandIndex;
    o["selectedHandIndex"] = data.selectedHandIndex;
    o["lastBuyHand"] = data.lastBuyHand;
    o["currentHandValue"] = FloatJson(data.currentHandValue);
    o["All_GiftUnlocked"] = data.All_GiftUnlocked;
    return o;
}

// Builds a fresh record in which each JSON object becomes an object of its own. The key check has
// to stay ahead of the first doc[...] access.
std::shared_ptr<GameData> GameDataJson::FromJson(const Json& doc) {
    CheckKeys(doc, "GameData",
              {"Cash", "selectedMainItemIndex", "equipped_Skin_Index", "Item_Container", "hands_Data", "currentHandIndex",
               "selectedHandIndex", "lastBuyHand", "currentHandValue", "All_GiftUnlocked"});
    auto data = std::make_shared<GameData>();
    data->Cash = Int(doc["Cash"], "Cash");
    data->selectedMainItemIndex = Int(doc["selectedMainItemIndex"], "selectedMainItemIndex");
    data->equipped_Skin_Index = Int(doc["equipped_Skin_Index"], "equipped_Skin_Index");
    data->Item_Container = List<Item_Container>(doc["Item_Container"], "Item_Container", [](const Json& j, const std::string& p) {
        CheckKeys(j, p, {"item_Name", "selectedSkinItemIndex", "item_Detail"});
        auto c = std::make_shared<Item_Container>();
        // A null name leaves the pointer empty; "" creates an empty string object.
        if (!j["item_Name"].is_null()) {
            if (!j["item_Name"].is_string()) Fail(p + ".item_Name", "expected a string or null");
            c->item_Name = std::make_shared<std::string>(j["item_Name"].get<std::string>());
        }
        c->selectedSkinItemIndex = Int(j["selectedSkinItemIndex"], p + ".selectedSkinItemIndex");
        c->item_Detail = List<Item_Detail>(j["item_Detail"], p + ".item_Detail", [](const Json& d, const std::string& dp) {
            CheckKeys(d, dp, {"Is_Item_Unlocked", "Item_Price"});
            auto detail = std::make_shared<Item_Detail>();
            detail->Is_Item_Unlocked = Bool(d["Is_Item_Unlocked"], dp + ".Is_Item_Unlocked");
            detail->Item_Price = Int(d["Item_Price"], dp + ".Item_Price");
            return detail;
        });
        return c;
    });
    const Json& hands = doc["hands_Data"];
    // On null, hands_Data keeps its default null pointer; [] creates an array of length 0.
    if (!hands.is_null()) {
        if (!hands.is_array()) Fail("hands_Data", "expected an array or null");
        // This is a plain array, not a list, so its length equals the number of JSON elements,
        // with no spare capacity or change counter.
        data->hands_Data = std::make_shared<DotNetArray<Hands_Data>>();
        for (std::size_t i = 0; i < hands.size(); ++i) {
            std::string p = "hands_Data[" + std::to_string(i) + "]";
            if (hands[i].is_null()) {
                // Lengthens the array by one empty slot, so later hands keep their index.
                data->hands_Data->push_back(nullptr);
                continue;
            }
            CheckKeys(hands[i], p, {"isHandUnlocked"});
            auto h = std::make_shared<Hands_Data>();
            h->isHandUnlocked = Bool(hands[i]["isHandUnlocked"], p + ".isHandUnlocked");
            data->hands_Data->push_back(h);
        }
    }
    data->currentHandIndex = Int(doc["currentHandIndex"], "currentHandIndex");
    data->selectedHandIndex = Int(doc["selectedHandIndex"], "selectedHandIndex");
    data->lastBuyHand = Int(doc["lastBuyHand"], "lastBuyHand");
    data->currentHandValue = Float(doc["currentHandValue"], "currentHandValue");
    data->All_GiftUnlocked = Bool(doc["All_GiftUnlocked"], "All_GiftUnlocked");
    return data;
}
