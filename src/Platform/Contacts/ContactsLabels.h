// Label and service names of the desktop address book's entries: the names the
// sync and the stores agree on. A store maps them to its own form (vCard TYPE
// parameters and X- attributes for the desktop's address book) and back; any
// other text is a custom label and is kept as it stands.
#pragma once

namespace vp::contacts {

// General labels (e-mail, URLs, addresses, messaging, social profiles).
inline constexpr const char *HomeLabel = "_$!<Home>!$_";
inline constexpr const char *WorkLabel = "_$!<Work>!$_";
inline constexpr const char *OtherLabel = "_$!<Other>!$_";
inline constexpr const char *HomePageLabel = "_$!<HomePage>!$_";
inline constexpr const char *MobileMeLabel = "_$!<MobileMe>!$_";

// Phone labels.
inline constexpr const char *PhoneHomeLabel = "_$!<PhoneHome>!$_";
inline constexpr const char *PhoneWorkLabel = "_$!<PhoneWork>!$_";
inline constexpr const char *PhoneHomeFAXLabel = "_$!<HomeFAX>!$_";
inline constexpr const char *PhoneWorkFAXLabel = "_$!<WorkFAX>!$_";
inline constexpr const char *PhoneMobileLabel = "_$!<Mobile>!$_";
inline constexpr const char *PhoneMainLabel = "_$!<Main>!$_";
inline constexpr const char *PhonePagerLabel = "_$!<Pager>!$_";
inline constexpr const char *PhoneiPhoneLabel = "_$!<SmartPhone>!$_";
// A plain text in the label syntax; it has no constant of its own elsewhere.
inline constexpr const char *PhoneOtherFAXLabel = "_$!<OtherFAX>!$_";

// Messaging services (the "service" entry of a messaging value).
inline constexpr const char *InstantMessageServiceAIM = "AIM";
inline constexpr const char *InstantMessageServiceFacebook = "Facebook";
inline constexpr const char *InstantMessageServiceGaduGadu = "GaduGadu";
inline constexpr const char *InstantMessageServiceGoogleTalk = "GoogleTalk";
inline constexpr const char *InstantMessageServiceICQ = "ICQ";
inline constexpr const char *InstantMessageServiceJabber = "Jabber";
inline constexpr const char *InstantMessageServiceMSN = "MSN";
inline constexpr const char *InstantMessageServiceQQ = "QQ";
inline constexpr const char *InstantMessageServiceSkype = "Skype";
inline constexpr const char *InstantMessageServiceYahoo = "Yahoo";

// Social services (the "service" entry of a social-profile value).
inline constexpr const char *SocialProfileServiceTwitter = "twitter";
inline constexpr const char *SocialProfileServiceFacebook = "facebook";
inline constexpr const char *SocialProfileServiceLinkedIn = "linkedin";
inline constexpr const char *SocialProfileServiceFlickr = "flickr";
inline constexpr const char *SocialProfileServiceMySpace = "myspace";

// Keys of a messaging value (a dictionary).
inline constexpr const char *InstantMessageServiceKey = "InstantMessageService";
inline constexpr const char *InstantMessageUsernameKey = "InstantMessageUsername";
// Keys of a social-profile value (a dictionary); a profile may hold only a URL.
inline constexpr const char *SocialProfileURLKey = "url";
inline constexpr const char *SocialProfileUsernameKey = "username";
inline constexpr const char *SocialProfileServiceKey = "service";
// Keys of an address value (a dictionary).
inline constexpr const char *AddressStreetKey = "Street";
inline constexpr const char *AddressCityKey = "City";
inline constexpr const char *AddressStateKey = "State";
inline constexpr const char *AddressZIPKey = "ZIP";
inline constexpr const char *AddressCountryKey = "Country";

// Bit 0 of a person's flags: the person is shown as a company.
inline constexpr int PersonFlagShowAsCompany = 1;

} // namespace vp::contacts
