#include "editor/EntryRequests.h"

void EntryRequests::RequestDiscard()
{
  if (IsOpen()) entryState = EntryDiscard;
}

void EntryRequests::RequestRefresh()
{
  if (IsOpen()) entryState = EntryRefresh;
}

bool EntryRequests::ServeRequest()
{
  if (!IsOpen() || entryState == EntryIdle) return false;
  switch (entryState)
  {
    case EntryRefresh: ShowCurrentValue(); break;
    case EntryCommit:
      Commit();
      Close();
      break;
    case EntryDiscard: Close(); break;
    default: break;
  }
  entryState = EntryIdle;
  return true;
}
