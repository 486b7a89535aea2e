// Registers the save-record owner and the default-record resource.
#pragma once

void RegisterPersistenceTypes();
