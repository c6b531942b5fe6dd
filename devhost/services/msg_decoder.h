// Protocol messages as bytes. The encoding is the development host's own, and names its message.
#pragma once

#include "devhost/host.h"
#include "devhost/libs/bag_codec.h"
#include "devhost/libs/faults.h"
#include "host/msg_decoder.h"

namespace devhost {

class HOST_API MsgDecoder : public Service<IZQMsgDecoder> {
 public:
  static Buffer Encode(LPCSTR messageName, const Bag& message) {
    return Buffer::Create(EncodeBag(Bag::Create().Set(messageName, message)));
  }

  STDMETHODIMP Decode(LPCSTR messageName, IZQBuffer* encoded, IZQData** message) override {
    const Bag decoded = DecodeBag(Buffer(encoded).Bytes()).GetBag(messageName);
    return decoded && !Fails("message.decode") ? decoded.HandOut(message) : E_FAIL;
  }
};

}  // namespace devhost
