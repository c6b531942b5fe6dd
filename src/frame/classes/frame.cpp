#include "frame/classes/creators.h"
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/ole/data_source.h"
#include "frame/hostsdk/ole/drop_source.h"
#include "frame/pop_tip_ext.h"
#include "frame/stashbay_entry.h"

template CREATOR(CreatePlain, CIEDataObject);
template CREATOR(CreatePlain, CZQOleDataSource);
template CREATOR(CreatePlain, CIEDropSource);
template CREATOR(CreatePlain, CStashbayEntry);
template CREATOR(CreatePlain, CStashbayExt);
template CREATOR(CreatePlain, CStashbayExt4GBKTip);
