/*
 * Base collector: every refresh marks the data live, and the subject set goes unread.
 */
#include "collector/OrvexComponent.h"

TOrvex_Component::TOrvex_Component(TComponent* AOwner) : TComponent(AOwner) {}

void TOrvex_Component::RefreshData(TScanObjects) { FLiveData = true; }
