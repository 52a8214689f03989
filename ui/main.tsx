import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
// Binds the business store to the current owner and branch before anything renders.
import '@/data/db';
import { App } from '@/frame/App';
import './styles.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
