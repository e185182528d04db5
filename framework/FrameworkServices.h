// The framework services the bridge uses, each fetched once per process
// through NUXServiceAccessor; null when the service can't be had.
#pragma once

#include "framework/ServiceAccessor.h"
#include "platform/host/NUXCommands.h"
#include "platform/host/NUXDocuments.h"
#include "platform/host/NUXMessages.h"

INUXMessageBuilder* GetMessageBuilder();
IGenericClassObject* GetGenericClassObject();
INUXDocumentFactory* GetDocumentFactory();
INUXDocClassFactory* GetDocClassFactory();
INUXCommandService* GetCommandService();
INUXClassEntryService* GetClassEntryService();
