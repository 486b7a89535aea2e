#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/VexAnalytics.h"
#include "promo/IH_AdsManager.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::Catalogue;
using promotest::MakeSlot;
using promotest::Media;
using promotest::PromoTest;
using promotest::Settle;

class FacadeInHouseTest : public PromoTest {
protected:
    engine::testing::LoopbackHttpServer server;

    int Events(const std::string& name) {
        int n = 0;
        for (auto& r : world.runtime().GetTrace().OfKind("analytics")) n += r.value("event", "") == name;
        return n;
    }
};

// With no network ad, the interstitial request falls to the in-house ad; the event is sent only
// when the in-house slot really shows something.
TEST_F(FacadeInHouseTest, InHouseAdShownOnlyWhenTheSlotHasSomethingToShow) {
    for (bool withApps : {false, true}) {
        SCOPED_TRACE(withApps ? "with apps" : "empty slot");
        world.Restart();
        AddIds::Get().AdsMissCount = 0;
        server.Route("/p.png", 200, Media("card.png"));
        server.Route("/l.json", 200, withApps ? Catalogue({{"P", "p.png", "com.p"}}) : Catalogue({}));
        world.Add<Adds>("Adds");
        auto& calling = world.Add<AddsCalling>("Calling");
        world.Add<VexAds::VexAnalytics>("Analytics");
        auto slot = MakeSlot(world, InHouse::InhouseAd, server.Url("/l.json"));
        auto& registry = world.Add<IH_AdsManager>("Registry");
        registry.InHouseAd = engine::Ref<CrossPromoController>(slot.c);
        slot.c->FetchInhouseData();
        Settle(world);
        calling.ShowAds();
        world.Step(3);
        EXPECT_EQ(Events("Inhouse_Ad_Shown"), withApps ? 1 : 0);
        EXPECT_EQ(slot.c->IsShowing, withApps);
    }
}

}  // namespace
