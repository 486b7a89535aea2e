/*
 * Builds the in-memory save records that the codec and copy tests run on, one graph of shared
 * pointers for each scenario name. Build picks a branch by name and fills a default record, taking
 * ordinary tools, skins and hands from the small helpers and wiring objects by hand where sharing
 * or nulls matter. Each call makes a new graph, so a test may change its record freely. The
 * decoder test also compares each scenario with a stored stream of the same name, so a value
 * changed here must change there too.
 */
#include "tests/persistence/GameDataScenarios.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using Int = std::numeric_limits<std::int32_t>;

// Makes a new object on each call, so two skins of equal content are still two objects; sharing
// arises only where a scenario reuses one pointer.
std::shared_ptr<Item_Detail> Skin(bool unlocked, std::int32_t price)
{
    return std::make_shared<Item_Detail>(Item_Detail{unlocked, price});
}

std::shared_ptr<std::string> Text(std::string text)
{
    return std::make_shared<std::string>(std::move(text));
}

// Only the first skin is unlocked and prices rise by 250, so three skins cost 0, 250 and 500. With
// zero skins the list is empty but not null, which the capacity scenario needs because it adds to
// such lists later.
std::shared_ptr<Item_Container> Tool(std::string name, std::int32_t selected, int skins)
{
    auto tool = std::make_shared<Item_Container>();
    tool->item_Name = Text(std::move(name));
    tool->selectedSkinItemIndex = selected;
    tool->item_Detail = std::make_shared<DotNetList<Item_Detail>>();
    for (int k = 0; k < skins; ++k) tool->item_Detail->Add(Skin(k == 0, k * 250));
    return tool;
}

// The first entries are the unlocked ones: a count of 5 with 2 unlocked gives true, true, false,
// false, false.
std::shared_ptr<DotNetArray<Hands_Data>> Hands(int count, int unlocked)
{
    auto hands = std::make_shared<DotNetArray<Hands_Data>>();
    for (int i = 0; i < count; ++i) hands->push_back(std::make_shared<Hands_Data>(Hands_Data{i < unlocked}));
    return hands;
}

// Takes a string as its unit because a character outside ASCII spans several bytes, which the fill
// constructor of std::string cannot repeat.
std::string Repeat(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

}  // namespace

// Tests loop over this list, so a name added here needs a branch in Build, or Build throws.
const std::vector<std::string>& GameDataScenarios::Names()
{
    static const std::vector<std::string> names = {"typical",   "empty_tools",  "zero_hands", "extremes",
                                                   "float_sum", "unicode",      "capacity",   "shared",
                                                   "nulls",     "null_members", "null_runs",  "many_tools"};
    return names;
}

// Members that a branch leaves alone keep their defaults. The null_members branch is empty for
// that reason: the untouched record is the scenario.
std::shared_ptr<GameData> GameDataScenarios::Build(const std::string& name)
{
    auto g = std::make_shared<GameData>();
    if (name == "typical") {
        g->Cash = 1250;
        g->selectedMainItemIndex = 1;
        g->equipped_Skin_Index = 2;
        g->Item_Container = std::make_shared<Item_ContainerList>();
        const char* names[] = {"Crowbar", "Lockpick", "Glass Cutter"};
        const int skins[] = {4, 3, 5};
        for (int t = 0; t < 3; ++t) {
            auto tool = std::make_shared<Item_Container>();
            tool->item_Name = Text(names[t]);
            tool->selectedSkinItemIndex = t % 2;
            tool->item_Detail = std::make_shared<DotNetList<Item_Detail>>();
            // The tool's share of the price keeps all twelve prices distinct: the second tool has
            // 100, 350 and 600, so skins swapped between tools would change the record.
            for (int k = 0; k < skins[t]; ++k) tool->item_Detail->Add(Skin(k == 0, k * 250 + t * 100));
            g->Item_Container->Add(tool);
        }
        g->hands_Data = Hands(5, 2);
        g->currentHandIndex = 2;
        g->selectedHandIndex = 1;
        g->lastBuyHand = 1;
        g->currentHandValue = 0.3f;
    } else if (name == "empty_tools") {
        g->Item_Container = std::make_shared<Item_ContainerList>();
        g->hands_Data = Hands(3, 0);
    } else if (name == "zero_hands") {
        g->Cash = 75;
        g->Item_Container = std::make_shared<Item_ContainerList>();
        g->Item_Container->Add(Tool("Screwdriver", 0, 1));
        // An array of length zero, which is a different case from no array at all.
        g->hands_Data = std::make_shared<DotNetArray<Hands_Data>>();
    } else if (name == "extremes") {
        g->Cash = Int::min();
        g->selectedMainItemIndex = Int::max();
        g->equipped_Skin_Index = -1;
        g->Item_Container = std::make_shared<Item_ContainerList>();
        auto tool = std::make_shared<Item_Container>();
        tool->item_Name = Text("Edge");
        tool->selectedSkinItemIndex = Int::min();
        tool->item_Detail = std::make_shared<DotNetList<Item_Detail>>();
        tool->item_Detail->Add(Skin(true, Int::min()));
        tool->item_Detail->Add(Skin(false, Int::max()));
        g->Item_Container->Add(tool);
        g->hands_Data = Hands(2, 2);
        g->currentHandIndex = Int::max();
        g->selectedHandIndex = Int::min();
        g->lastBuyHand = -1;
        g->currentHandValue = std::numeric_limits<float>::max();
        g->All_GiftUnlocked = true;
    } else if (name == "float_sum") {
        float value = 0.0f;
        // Rounding adds up over the seven steps to about 0.70000005, one float step above 0.7f, so
        // a value that loses its last bit on the way is noticed.
        for (int i = 0; i < 7; ++i) value += 0.1f;
        g->currentHandValue = value;
        g->Item_Container = std::make_shared<Item_ContainerList>();
        g->Item_Container->Add(Tool("Pry Bar", 0, 2));
        g->hands_Data = Hands(4, 1);
    } else if (name == "unicode") {
        g->Item_Container = std::make_shared<Item_ContainerList>();
        g->Item_Container->Add(Tool("Dietrich \u2013 Schl\u00fcssel", 0, 1));
        g->Item_Container->Add(Tool("\u9375 \U0001F511", 0, 1));
        // In NRBF a string's length prefix holds seven bits per byte, so 200 bytes need a two-byte
        // prefix. The next name has 200 characters but 400 bytes in UTF-8, which tells a byte
        // count from a character count.
        g->Item_Container->Add(Tool(std::string(200, 'x'), 0, 1));
        g->Item_Container->Add(Tool(Repeat("\u00e9", 200), 0, 1));
        g->Item_Container->Add(Tool("tab\tquote\"back\\slash\nline", 0, 1));
        g->hands_Data = Hands(1, 1);
    } else if (name == "capacity") {
        auto& tools = g->Item_Container = std::make_shared<Item_ContainerList>();
        for (const char* n : {"Tool A", "Tool B", "Tool C", "Tool D", "Tool E"}) tools->Add(Tool(n, 0, 0));
        // Tool B goes, so indexes 0 to 3 below mean tools A, C, D and E.
        tools->RemoveAt(1);
        auto presized = std::make_shared<DotNetList<Item_Detail>>(10);
        for (int k = 0; k < 3; ++k) presized->Add(Skin(false, k));
        tools->at(0)->item_Detail = presized;
        for (int k = 0; k < 3; ++k) tools->at(1)->item_Detail->Add(Skin(true, k));
        // Ends with no items, like a list never filled, but after having held three.
        tools->at(1)->item_Detail->Clear();
        for (int k = 0; k < 9; ++k) tools->at(2)->item_Detail->Add(Skin(k % 2 == 0, k));
        for (int k = 0; k < 4; ++k) tools->at(3)->item_Detail->Add(Skin(false, 10 + k));
        // The prices 10, 11, 12, 13 become 99, 11, 12 after the replacement and the removal.
        tools->at(3)->item_Detail->Set(0, Skin(true, 99));
        tools->at(3)->item_Detail->RemoveAt(3);
        g->hands_Data = Hands(2, 1);
    } else if (name == "shared") {
        auto shared = Text("Shared Name");
        auto empty = Text("");
        auto skins = std::make_shared<DotNetList<Item_Detail>>();
        auto skin = Skin(true, 5);
        skins->Add(skin);
        skins->Add(skin);
        skins->Add(Skin(false, 6));
        // Stores the pointers it is given without copying what they point to, so containers given
        // the same name or list share it.
        const auto container = [](std::shared_ptr<std::string> name, std::shared_ptr<DotNetList<Item_Detail>> list) {
            auto c = std::make_shared<Item_Container>();
            c->item_Name = std::move(name);
            c->item_Detail = std::move(list);
            return c;
        };
        auto& tools = g->Item_Container = std::make_shared<Item_ContainerList>();
        tools->Add(container(shared, std::make_shared<DotNetList<Item_Detail>>()));
        tools->Add(container(Text("Other"), skins));
        // Shares its name with the first tool and its skin list with the second; the deep copy
        // test relies on these positions.
        tools->Add(container(shared, skins));
        auto twice = container(empty, std::make_shared<DotNetList<Item_Detail>>());
        tools->Add(twice);
        tools->Add(twice);
        tools->Add(container(empty, std::make_shared<DotNetList<Item_Detail>>()));
        auto h = std::make_shared<Hands_Data>(Hands_Data{true});
        auto h2 = std::make_shared<Hands_Data>();
        // Slots 0, 1 and 3 are one object, with a different one between the repeats.
        g->hands_Data = std::make_shared<DotNetArray<Hands_Data>>(DotNetArray<Hands_Data>{h, h, h2, h});
    } else if (name == "nulls") {
        auto& tools = g->Item_Container = std::make_shared<Item_ContainerList>();
        // Nulls stand alone and in runs, at the start and end of the tools, the skins and the
        // hands.
        tools->Add(nullptr);
        tools->Add(std::make_shared<Item_Container>());
        auto skins = std::make_shared<DotNetList<Item_Detail>>();
        skins->Add(nullptr);
        skins->Add(Skin(true, 1));
        skins->Add(nullptr);
        skins->Add(nullptr);
        auto withNulls = std::make_shared<Item_Container>();
        withNulls->item_Name = Text("Has Nulls");
        withNulls->item_Detail = skins;
        tools->Add(withNulls);
        tools->Add(nullptr);
        tools->Add(nullptr);
        g->hands_Data = std::make_shared<DotNetArray<Hands_Data>>(DotNetArray<Hands_Data>{
            nullptr, std::make_shared<Hands_Data>(Hands_Data{true}), nullptr, nullptr, nullptr});
    } else if (name == "null_members") {
    } else if (name == "null_runs") {
        // Objects at 0, 2, 258 and 515 leave null runs of 1, 255, 256 and 84. NRBF's short
        // null-run record counts in one byte, so 255 is the longest run it holds and 256 needs the
        // wider record.
        g->hands_Data = std::make_shared<DotNetArray<Hands_Data>>(600);
        for (int i : {0, 2, 258, 515}) g->hands_Data->Set(i, std::make_shared<Hands_Data>(Hands_Data{i % 2 == 0}));
        g->Item_Container = std::make_shared<Item_ContainerList>();
    } else if (name == "many_tools") {
        g->Item_Container = std::make_shared<Item_ContainerList>();
        // Skin counts alternate between one and two, so neighbouring lists differ in length.
        for (int t = 0; t < 17; ++t) g->Item_Container->Add(Tool("Tool " + std::to_string(t), t % 3, 1 + t % 2));
        g->hands_Data = Hands(6, 3);
    } else {
        // Without this a misspelled name would yield the same default record as null_members.
        throw std::invalid_argument("unknown scenario " + name);
    }
    return g;
}
