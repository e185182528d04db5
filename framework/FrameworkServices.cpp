/*
 * Binds each service interface to the constant it is fetched by; the accessor template holds all
 * the fetching logic, so one more service needs only another one-line getter here and its
 * declaration in the header.
 */
#include "framework/FrameworkServices.h"

INUXMessageBuilder* GetMessageBuilder() {
  return NUXServiceAccessor<INUXMessageBuilder, kNUXMessageBuilderService>::Get();
}
IGenericClassObject* GetGenericClassObject() {
  return NUXServiceAccessor<IGenericClassObject, kNUXGenericClassObjectService>::Get();
}
INUXDocumentFactory* GetDocumentFactory() {
  return NUXServiceAccessor<INUXDocumentFactory, kNUXDocumentFactoryService>::Get();
}
INUXDocClassFactory* GetDocClassFactory() {
  return NUXServiceAccessor<INUXDocClassFactory, kNUXDocClassFactoryService>::Get();
}
INUXCommandService* GetCommandService() { return NUXServiceAccessor<INUXCommandService, kNUXCommandService>::Get(); }
INUXClassEntryService* GetClassEntryService() {
  return NUXServiceAccessor<INUXClassEntryService, kNUXClassEntryService>::Get();
}
