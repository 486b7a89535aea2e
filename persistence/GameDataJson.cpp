#include "persistence/GameDataJson.h"

#include <limits>
#include <set>

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& path, const std::string& msg) { throw GameDataJsonError(path + ": " + msg); }

void CheckKeys(const Json& j, const std::string& path, const std::set<std::string>& keys) {
    if (!j.is_object()) Fail(path, "expected an object");
    for (auto& [k, _] : j.items())
        if (!keys.count(k)) Fail(path + "." + k, "unknown field");
    for (auto& k : keys)
        if (!j.contains(k)) Fail(path + "." + k, "missing field");
}

std::int32_t Int(const Json& j, const std::string& path) {
    if (!j.is_number_integer()) Fail(path, "expected a 32-bit integer");
    auto v = j.get<long long>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) Fail(path, "integer out of 32-bit range");
    return static_cast<std::int32_t>(v);
}

bool Bool(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "expected true or false");
    return j.get<bool>();
}

float Float(const Json& j, const std::string& path) {
    if (!j.is_number()) Fail(path, "expected a number");
    double d = j.get<double>();
    if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) Fail(path, "number out of float range");
    return static_cast<float>(d);
}

template <class T, class F>
std::shared_ptr<DotNetList<T>> List(const Json& j, const std::string& path, F&& element) {
    if (j.is_null()) return nullptr;
    if (!j.is_array()) Fail(path, "expected an array or null");
    auto list = std::make_shared<DotNetList<T>>();
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string p = path + "[" + std::to_string(i) + "]";
        list->Add(j[i].is_null() ? nullptr : element(j[i], p));
    }
    return list;
}

OJson DetailJson(const std::shared_ptr<Item_Detail>& d) {
    if (!d) return nullptr;
    OJson o = OJson::object();
    o["Is_Item_Unlocked"] = d->Is_Item_Unlocked;
    o["Item_Price"] = d->Item_Price;
    return o;
}

OJson ContainerJson(const std::shared_ptr<Item_Container>& c) {
    if (!c) return nullptr;
    OJson o = OJson::object();
    o["item_Name"] = c->item_Name ? OJson(*c->item_Name) : OJson(nullptr);
    o["selectedSkinItemIndex"] = c->selectedSkinItemIndex;
    if (c->item_Detail) {
        OJson arr = OJson::array();
        for (auto& d : *c->item_Detail) arr.push_back(DetailJson(d));
        o["item_Detail"] = arr;
    } else {
        o["item_Detail"] = nullptr;
    }
    return o;
}

}  // namespace

OJson GameDataJson::ToJson(const GameData& data) {
    OJson o = OJson::object();
    o["Cash"] = data.Cash;
    o["selectedMainItemIndex"] = data.selectedMainItemIndex;
    o["equipped_Skin_Index"] = data.equipped_Skin_Index;
    if (data.Item_Container) {
        OJson arr = OJson::array();
        for (auto& c : *data.Item_Container) arr.push_back(ContainerJson(c));
        o["Item_Container"] = arr;
    } else {
        o["Item_Container"] = nullptr;
    }
    if (data.hands_Data) {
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
    o["currentHandValue"] = data.currentHandValue;
    o["All_GiftUnlocked"] = data.All_GiftUnlocked;
    return o;
}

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
    if (!hands.is_null()) {
        if (!hands.is_array()) Fail("hands_Data", "expected an array or null");
        data->hands_Data = std::make_shared<DotNetArray<Hands_Data>>();
        for (std::size_t i = 0; i < hands.size(); ++i) {
            std::string p = "hands_Data[" + std::to_string(i) + "]";
            if (hands[i].is_null()) {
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
