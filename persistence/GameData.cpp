/*
 * Makes a deep copy of a save record by walking down from the record through its lists, arrays and
 * elements. Each object on the way goes through Once, which looks up the source address and either
 * returns the copy already made or makes and remembers one. Two references to one source object
 * thus end as two references to one copy, and changes to the copied parts do not reach the source.
 */
#include "persistence/GameData.h"

#include <string>
#include <unordered_map>

namespace {

// Copies each source object once and hands out the same copy for every further reference, so the
// copy shares exactly what the original shares.
class GraphCopier {
public:
    std::shared_ptr<GameData> Copy(const GameData& source)
    {
        // Copies every field, pointers included; the two assignments below then replace the shared
        // pointers with copies.
        auto copy = std::make_shared<GameData>(source);
        copy->Item_Container = List(source.Item_Container, containerLists_, containerArrays_,
                                    [this](const auto& item) { return Container(item); });
        copy->hands_Data = Array(source.hands_Data, handArrays_, [this](const auto& hand) {
            return Once(hand, hands_, [&] { return std::make_shared<Hands_Data>(*hand); });
        });
        return copy;
    }

private:
    // Null stays null, and make runs only for a source not seen before, so the callers' lambdas
    // may dereference it freely.
    template <class T, class Make>
    std::shared_ptr<T> Once(const std::shared_ptr<T>& source, std::unordered_map<const T*, std::shared_ptr<T>>& copies,
                            Make make)
    {
        if (!source) return nullptr;
        auto found = copies.find(source.get());
        if (found != copies.end()) return found->second;
        auto copy = make();
        // Entered only after make has returned, so an object that reached itself again through its
        // own members would recurse without end.
        copies.emplace(source.get(), copy);
        return copy;
    }

    template <class T, class CopyElement>
    std::shared_ptr<DotNetArray<T>>
    Array(const std::shared_ptr<DotNetArray<T>>& source,
          std::unordered_map<const DotNetArray<T>*, std::shared_ptr<DotNetArray<T>>>& copies, CopyElement copyElement)
    {
        return Once(source, copies, [&] {
            // Keeps the length and each item's index: an array of 4 with slots 0 and 2 filled
            // gives another of 4 with the same two set.
            auto copy = std::make_shared<DotNetArray<T>>(source->size());
            for (const auto& slot : source->Filled())
                copy->Set(static_cast<std::size_t>(slot.index), copyElement(slot.item));
            return copy;
        });
    }

    // The backing array has its own map, so lists that share one array still share one after
    // copying. Count and Version are handed over as they are, not worked out from the array.
    template <class T, class CopyElement>
    std::shared_ptr<DotNetList<T>>
    List(const std::shared_ptr<DotNetList<T>>& source,
         std::unordered_map<const DotNetList<T>*, std::shared_ptr<DotNetList<T>>>& lists,
         std::unordered_map<const DotNetArray<T>*, std::shared_ptr<DotNetArray<T>>>& arrays, CopyElement copyElement)
    {
        return Once(source, lists, [&] {
            return std::make_shared<DotNetList<T>>(Array(source->Items(), arrays, copyElement), source->Count(),
                                                   source->Version());
        });
    }

    std::shared_ptr<Item_Container> Container(const std::shared_ptr<Item_Container>& source)
    {
        return Once(source, containers_, [&] {
            // Starts as a plain copy that still points to the source's name and details; both are
            // replaced before it is returned.
            auto copy = std::make_shared<Item_Container>(*source);
            copy->item_Name =
                Once(source->item_Name, strings_, [&] { return std::make_shared<std::string>(*source->item_Name); });
            copy->item_Detail = List(source->item_Detail, detailLists_, detailArrays_, [this](const auto& detail) {
                return Once(detail, details_, [&] { return std::make_shared<Item_Detail>(*detail); });
            });
            return copy;
        });
    }

    // Keys are addresses in the source graph, so these maps hold good for one pass over an
    // unchanged source.
    std::unordered_map<const std::string*, std::shared_ptr<std::string>> strings_;
    std::unordered_map<const Item_ContainerList*, std::shared_ptr<Item_ContainerList>> containerLists_;
    std::unordered_map<const DotNetArray<Item_Container>*, std::shared_ptr<DotNetArray<Item_Container>>>
        containerArrays_;
    std::unordered_map<const Item_Container*, std::shared_ptr<Item_Container>> containers_;
    std::unordered_map<const DotNetList<Item_Detail>*, std::shared_ptr<DotNetList<Item_Detail>>> detailLists_;
    std::unordered_map<const DotNetArray<Item_Detail>*, std::shared_ptr<DotNetArray<Item_Detail>>> detailArrays_;
    std::unordered_map<const Item_Detail*, std::shared_ptr<Item_Detail>> details_;
    std::unordered_map<const DotNetArray<Hands_Data>*, std::shared_ptr<DotNetArray<Hands_Data>>> handArrays_;
    std::unordered_map<const Hands_Data*, std::shared_ptr<Hands_Data>> hands_;
};

}  // namespace

std::shared_ptr<GameData> DeepCopy(const GameData& data)
{
    // A new copier for each call, so no copy from an earlier call is handed out again.
    return GraphCopier().Copy(data);
}
