// Stand-in until the sign-in screen is wired in.
export function SignInScreen() {
  return <div className="flex min-h-svh items-center justify-center bg-app-gradient text-sm">Sign in</div>;
}
