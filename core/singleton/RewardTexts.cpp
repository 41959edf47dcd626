// Reward amount texts and the store page of the build's channel.

#include "core/Singleton.h"
#include "engine/text/Format.h"

std::string Singleton::GetThousandCommaText(int data) { return engine::text::formatThousands(data); }

std::string Singleton::ItemRewardStrView(int type, int num) {
    switch (type) {
        case 0: return GetThousandCommaText(num);
        case 1: return "+" + GetThousandCommaText(num) + " / h";  // a rate per hour
        case 2: return "+" + GetThousandCommaText(num) + "%";     // a chance
        case 3: return "+" + GetThousandCommaText(num);
        default: return {};
    }
}

std::string Singleton::StorePageAddress() const {
    return InAppStoreCheckNumber == 1 ? StoreAddress_Alternative : StoreAddress_Google;
}
