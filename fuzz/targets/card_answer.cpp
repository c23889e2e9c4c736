// The card gateway's answer, whatever its bytes and HTTP status, through the shop's card form:
// the form sends a card, the answer comes back to the gateway's handler, and a charged card is
// credited (coins, the coin display, the buy log, the toast). After each answer the coins are
// exactly the credit the answer allows, and no secret of the request reached the log.
//
// Input: the answer body followed by one byte (from the end) choosing the card network and the
// HTTP status.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "FuzzEngine.h"
#include "FuzzWorld.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/Web.h"
#include "session/Toast.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "store/NganLuong.h"
#include "store/StoreController2.h"

namespace {

const std::string kPin = "918273645546";
const std::string kSerial = "55551234987";
const std::string kPassword = "pw-Zq81!x";

std::function<void(const platform::WebResult&)> answerOfLastPost;

platform::TextInput* field(platform::GameObject* parent, const std::string& name, const std::string& text) {
    auto* input = platform::GameObject::create(name, parent)->addComponent<platform::TextInput>();
    input->text = text;
    return input;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Device::setDataDir(fuzz::Scratch::dir());
    // Whatever else the gateway's post is given, its last argument is the answer's handler.
    NganLuong::poster = [](auto... args) {
        answerOfLastPost = std::get<sizeof...(args) - 1>(std::tuple<decltype(args)...>(std::move(args)...));
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint8_t pick = in.ConsumeIntegral<uint8_t>();
    platform::WebResult result;
    result.ok = true;
    result.body = in.ConsumeRemainingBytesAsString();
    static const long statuses[] = {200, 200, 200, 0, 201, 299, 302, 404, 500, 199};
    result.status = statuses[(pick >> 2) % (sizeof statuses / sizeof statuses[0])];
    const auto network = static_cast<StoreController2::CARD_TYPE>(1 + pick % 3);

    fuzz::freshWorld(pick);
    Toast::registerTemplate();
    platform::GameObject* canvas = platform::GameObject::create("Canvas");
    canvas->addComponent<platform::Canvas>();
    platform::GameObject* toasts = platform::GameObject::create("ToastPool", canvas);
    platform::ui::rect(toasts)->stretch();
    GameStatic::toastPool = toasts;
    const int32_t coinsBefore = 1234;
    Save::setPlayerCoin(coinsBefore);

    auto* gateway = platform::GameObject::create("NganLuong", canvas)->addComponent<NganLuong>();
    gateway->configure("gateway.example.vn", "TL-42", kPassword, "shop@example.vn");
    auto* form = platform::GameObject::create("CardForm", canvas)->addComponent<StoreController2>();
    form->numCode = field(canvas, "Code", kPin);
    form->numSeri = field(canvas, "Serial", kSerial);
    form->selectCard(network);
    answerOfLastPost = nullptr;
    form->onClickSendCard();
    if (!answerOfLastPost) fuzz::fail("the card form sent nothing");
    const std::string signature = gateway->buildForm(kPin, kSerial, "VNP").back().second;
    auto answer = std::move(answerOfLastPost);
    answerOfLastPost = nullptr;
    answer(result);
    fuzz::stepFrames(1);

    const bool charged = result.status == 0 || (result.status >= 200 && result.status <= 299);
    const NganLuong::Answer parsed = NganLuong::parseAnswer(result.body);
    // A value above the dearest card the form offers is no card's value and credits nothing.
    const int32_t credit = charged && parsed.success && StoreController2::creditableValue(parsed.value)
                               ? StoreController2::coinsForCardValue(parsed.value)
                               : 0;
    if (Save::getPlayerCoin() != coinsBefore + credit)
        fuzz::fail("the card answer credited " + std::to_string(Save::getPlayerCoin() - coinsBefore) +
                       " coins instead of " + std::to_string(credit),
                   result.body);
    if (form->isWaiting()) fuzz::fail("the card form still waits after the answer", result.body);
    for (const std::string& line : platform::Log::recent())
        for (const std::string& secret : {kPin, kSerial, kPassword, signature})
            if (line.find(secret) != std::string::npos)
                fuzz::fail("a secret of the card request reached the log", line);
    GameStatic::toastPool = nullptr;
    return 0;
}
